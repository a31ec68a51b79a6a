/*
 * Lays palettes out as rows of one RGBA bitmap and derives a key for the same stack. Both
 * functions follow the order of the list, so the same palettes in another order give other rows
 * and are hashed in another sequence.
 */
#include "engine/data/formats/palette/palette_texture.h"

#include "common/error.h"
#include "common/fnv1a.h"

namespace veldrun {

Bitmap paletteTextureBitmap(std::span<const Palette* const> palettes) {
  if (palettes.empty()) throw Error("At least one palette is required");
  Bitmap bitmap(Palette::kMaxColors, static_cast<int>(palettes.size()), PixelFormat::Rgba);
  // Rows are always 256 pixels wide: a shorter palette is filled up with black, opaque except at
  // index 0.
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
  // This shortcut gives a different key from hashing the single palette's hash bytes again, so
  // keys must come from this function for every stack size.
  if (palettes.size() == 1) return palettes[0]->hash();
  Fnv1a32 hash;
  for (const Palette* palette : palettes) hash.addWordBytes(palette->hash());
  return hash.value();
}

}  // namespace veldrun
