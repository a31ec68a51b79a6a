// Palette: the 256 colours that give 8-bit art its look, read from PAL files
// (6-bit intensities) and identified by an FNV-1a hash of its colours so that
// equal palettes share one texture. House colours remap entries 16..31.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/palette/color.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(PaletteError, Error, "Invalid palette");

class Palette {
 public:
  static constexpr int REMAP_START_IDX = 16;
  static constexpr int kMaxColors = 256;
  static constexpr size_t kPalFileSize = 768;

  Palette() { rehash(); }
  // The first 768 bytes of a PAL file; a shorter file is a PaletteError.
  static Palette fromFile(const VirtualFile& file);
  // Three 6-bit values per colour, each times 4; at most 256 colours are kept.
  static Palette fromSixBitValues(std::span<const uint8_t> values);
  // Colours as they are (cut to 256); a given hash is trusted, as palettes
  // carried between threads or in saved data bring their own.
  static Palette fromColors(std::vector<Color> colors, std::optional<uint32_t> hash = std::nullopt);

  size_t size() const { return colors_.size(); }
  const std::vector<Color>& colors() const { return colors_; }
  uint32_t hash() const { return hash_; }
  // Black outside the list.
  Color getColor(int64_t index) const;
  uint32_t getColorAsHex(int64_t index) const { return getColor(index).asHex(); }

  Palette clone() const { return *this; }
  void setColors(std::span<const Color> colors);
  // Entries 16..31 become shades of `color`; changes this palette and returns it.
  Palette& remap(const Color& color);

 private:
  void rehash();

  std::vector<Color> colors_;
  uint32_t hash_ = 0;
};

// The FNV-1a 32-bit hash of the bytes r, g, b of every colour.
uint32_t hashColors(std::span<const Color> colors);

}  // namespace veldrun
