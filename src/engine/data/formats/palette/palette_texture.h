// The pixels of palette textures: one 256 × 1 RGBA row per palette, index 0
// transparent. The renderer uploads these and keys its cache by the hashes here.
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/palette/palette.h"

namespace veldrun {

// Rows top to bottom in the given order; an empty list is an Error
// ("At least one palette is required").
Bitmap paletteTextureBitmap(std::span<const Palette* const> palettes);
// The cache key of a stack of palettes: FNV-1a over each palette hash's
// four little-endian bytes. A single palette is keyed by its own hash.
uint32_t paletteStackHash(std::span<const Palette* const> palettes);

}  // namespace veldrun
