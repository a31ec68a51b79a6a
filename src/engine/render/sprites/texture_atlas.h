// Many indexed pictures packed into one single-channel texture, each with a
// one-pixel border that repeats its outer rows and columns so that filtering
// never bleeds in a neighbour. The layout is a growing binary tree: widest
// pictures first, each in the first free place, the root growing right or
// down when nothing fits.
#pragma once

#include <vector>

#include "common/error.h"
#include "engine/data/formats/bitmap/bitmap.h"

namespace veldrun::render {

VELDRUN_DEFINE_ERROR(AtlasError, Error, "Couldn't fit all images in a single texture");

struct AtlasRect {
  int x = 0;  // the picture's top-left inside the atlas (inside its border)
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const AtlasRect&) const = default;
};

struct TextureAtlas {
  Bitmap pixels;                 // indexed
  std::vector<AtlasRect> rects;  // one per picture, in the order given
};

// Packs indexed pictures (empty ones get an empty rectangle). Throws
// AtlasError when the atlas would be wider or taller than `maxSide`.
TextureAtlas packTextureAtlas(const std::vector<const Bitmap*>& pictures, int maxSide);

}  // namespace veldrun::render
