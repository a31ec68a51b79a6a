// PcxFile: ZSoft PCX images (menu art, flags, some cameos) decoded to RGBA.
// Handles 8-bit indexed with a trailing 256-colour palette, 8-bit 3-plane true
// colour and 1-bit images of up to 4 planes; pure magenta becomes transparent.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(PcxError, Error, "Failed to decode PCX data.");

enum class PcxKind { Indexed8, Rgb24, Planar16 };

std::string_view pcxKindName(PcxKind kind);

class PcxFile {
 public:
  // Throws PcxError for a file that is not a PCX the engine can show.
  explicit PcxFile(const VirtualFile& file) : PcxFile(file.stream()) {}
  explicit PcxFile(const DataStream& stream);

  int width() const { return rgba_.width(); }
  int height() const { return rgba_.height(); }
  PcxKind kind() const { return kind_; }
  // RGBA, 4 bytes a pixel, rows top to bottom.
  std::span<const uint8_t> data() const { return rgba_.data(); }
  const Bitmap& toBitmap() const { return rgba_; }
  std::vector<uint8_t> toPng() const;

 private:
  PcxKind kind_ = PcxKind::Indexed8;
  Bitmap rgba_;
};

}  // namespace veldrun
