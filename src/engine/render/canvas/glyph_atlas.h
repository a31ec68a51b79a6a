// One RGBA texture that rasterised glyphs are packed into, shelf by shelf:
// white texels whose alpha is the glyph's coverage, so the colour material
// tints them with the vertex colour.
#pragma once

#include <optional>

#include "engine/render/gl/texture.h"
#include "engine/render/sprites/texture_atlas.h"

namespace veldrun::render {

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int side = 1024);

  const gl::Texture& texture() const { return texture_; }
  int side() const { return texture_.width(); }
  // Places a width × height coverage bitmap (one byte per pixel, rows
  // `pitch` bytes apart) with a pixel of space around it; nullopt when the
  // atlas is full.
  std::optional<AtlasRect> add(const unsigned char* coverage, int width, int height, int pitch);
  // Forgets every glyph (the texture keeps its pixels until overwritten).
  void clear();

 private:
  gl::Texture texture_;
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace veldrun::render
