#include "engine/data/formats/palette/palette_texture.h"

#include "common/error.h"

namespace veldrun {

Bitmap paletteTextureBitmap(std::span<const Palette* const> palettes) {
  if (palettes.empty()) throw Error("At least one palette is required");
  Bitmap bitmap(Palette::kMaxColors, static_cast<int>(palettes.size()), PixelFormat::Rgba);
  for (size_t row = 0; row < palettes.size(); ++row) {
    for (int i = 0; i < Palette::kMaxColors; ++i) {
      const Color c = palettes[row]->getColor(i);
      uint8_t* out = bitmap.pixel(i, static_cast<int>(row));
      out[0] = static_cast<uint8_t>(c.r);
      out[1] = static_cast<uint8_t>(c.g);
      out[2] = static_cast<uint8_t>(c.b);
      out[3] = i == 0 ? 0 : 255;
    }
  }
  return bitmap;
}

uint32_t paletteStackHash(std::span<const Palette* const> palettes) {
  if (palettes.size() == 1) return palettes[0]->hash();
  uint32_t hash = 2166136261u;
  for (const Palette* palette : palettes) {
    for (int shift = 0; shift < 32; shift += 8)
      hash = (hash ^ ((palette->hash() >> shift) & 0xFF)) * 16777619u;
  }
  return hash;
}

}  // namespace veldrun
