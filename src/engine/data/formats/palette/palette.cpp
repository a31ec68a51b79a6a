/*
 * Builds palettes from 6-bit data or ready colours, remaps their house-colour range and keeps the
 * identifying hash in step. File loading goes through fromSixBitValues to fromColors, where the
 * 256-colour limit is applied. Whatever changes colors_ afterwards must end in rehash(), or
 * palettes with different colours could pass as equal.
 */
#include "engine/data/formats/palette/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/log.h"

namespace veldrun {

namespace {

constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

// Intensity of each remap shade, brightest first, in 6-bit steps.
constexpr std::array<int, 16> kRemapShades = {63, 59, 55, 52, 48, 44, 41, 37, 33, 30, 26, 22, 19, 15, 11, 8};

}  // namespace

// Each byte is XORed in before the multiplication, which wraps at 32 bits, so the order of colours
// matters. Channels are clamped first: 300 and 255 hash alike. An empty list gives the offset
// basis.
uint32_t hashColors(std::span<const Color> colors) {
  uint32_t hash = kFnvOffsetBasis;
  for (const Color& c : colors) {
    for (int channel : {c.r, c.g, c.b}) hash = (hash ^ channelByte(channel)) * kFnvPrime;
  }
  return hash;
}

Palette Palette::fromFile(const VirtualFile& file) {
  std::span<const uint8_t> bytes = file.getBytes();
  if (bytes.size() < kPalFileSize) {
    throw PaletteError("Palette \"" + file.filename() + "\" is too short: " + std::to_string(bytes.size()) +
                       " of " + std::to_string(kPalFileSize) + " bytes");
  }
  return fromSixBitValues(bytes.first(kPalFileSize));
}

Palette Palette::fromSixBitValues(std::span<const uint8_t> values) {
  std::vector<Color> colors;
  // Counts whole triples only, so one or two leftover bytes at the end are ignored.
  const size_t count = std::min<size_t>(values.size() / 3, kMaxColors);
  colors.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // A byte above 63 is not a 6-bit intensity; clamping keeps channels in 0..255.
    auto channel = [&](size_t k) { return std::min(values[k] * 4, 255); };
    colors.push_back({channel(3 * i), channel(3 * i + 1), channel(3 * i + 2)});
  }
  return fromColors(std::move(colors));
}

Palette Palette::fromColors(std::vector<Color> colors, std::optional<uint32_t> hash) {
  Palette palette;
  // Shorter lists are not padded; getColor answers black for the missing entries.
  if (colors.size() > kMaxColors) colors.resize(kMaxColors);
  palette.colors_ = std::move(colors);
  // A supplied hash is not compared with the colours, so the caller must pass the one that belongs
  // to them. It stays in force until setColors or remap computes a new one.
  if (hash) {
    palette.hash_ = *hash;
  } else {
    palette.rehash();
  }
  return palette;
}

Color Palette::getColor(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(colors_.size())) return {};
  return colors_[static_cast<size_t>(index)];
}

void Palette::setColors(std::span<const Color> colors) {
  // The span must not view this palette's own colours, because assign does not allow iterators
  // into the vector it fills.
  colors_.assign(colors.begin(),
                 colors.begin() + static_cast<ptrdiff_t>(std::min<size_t>(colors.size(), kMaxColors)));
  rehash();
}

Palette& Palette::remap(const Color& color) {
  if (colors_.size() < REMAP_START_IDX + kRemapShades.size()) {
    log::warn("Palette", "Palette too small to remap fully.");
  }
  // A palette too short is remapped as far as it reaches: with 20 colours, only entries 16 to 19
  // change.
  for (size_t n = 0; n < kRemapShades.size() && REMAP_START_IDX + n < colors_.size(); ++n) {
    // Evaluated in this order in doubles, as the game's own tables were made.
    auto shade = [&](int c) { return static_cast<int>(std::floor(c / 255.0 * kRemapShades[n] * 4)); };
    // Each channel is scaled by the shade and brought to 8 bits by the factor 4. A channel of 255
    // runs from 252 (63 * 4) at entry 16 down to 32 (8 * 4) at entry 31.
    colors_[REMAP_START_IDX + n] = {shade(channelByte(color.r)), shade(channelByte(color.g)),
                                    shade(channelByte(color.b))};
  }
  rehash();
  return *this;
}

void Palette::rehash() {
  hash_ = hashColors(colors_);
}

}  // namespace veldrun
