/*
 * Lays out SpriteVertex for GL and builds the four-vertex quads made of it. The attribute table
 * has the form VertexArray::attach takes, and a rectangle from pixelUvRect can go straight into
 * rectQuad, which spreads it over the corners.
 */
#include "engine/render/gl/sprite_vertex.h"

#include <cstddef>

namespace veldrun::render::gl {

std::array<VertexAttribute, 4> spriteVertexAttributes() {
  constexpr size_t stride = sizeof(SpriteVertex);
  // Type, normalized and perInstance keep their defaults, so each input reads floats that advance
  // per vertex.
  return {{
      {.location = sprite_input::kPosition,
       .components = 3,
       .stride = stride,
       .offset = offsetof(SpriteVertex, x)},
      {.location = sprite_input::kUv, .components = 2, .stride = stride, .offset = offsetof(SpriteVertex, u)},
      {.location = sprite_input::kColorMultiplier,
       .components = 4,
       .stride = stride,
       .offset = offsetof(SpriteVertex, r)},
      {.location = sprite_input::kPaletteRow,
       .components = 1,
       .stride = stride,
       .offset = offsetof(SpriteVertex, paletteRow)},
  }};
}

// Dividing as floats keeps the fraction: x = 16 and width 32 in a 128-pixel-wide texture give u
// from 0.125 to 0.375.
UvRect pixelUvRect(int x, int y, int width, int height, int textureWidth, int textureHeight) {
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  return {static_cast<float>(x) / tw, static_cast<float>(y) / th, static_cast<float>(x + width) / tw,
          static_cast<float>(y + height) / th};
}

SpriteQuad rectQuad(float x, float y, float z, float w, float h, const UvRect& uv,
                    const std::array<float, 4>& color, float paletteRow) {
  auto vertex = [&](float vx, float vy, float u, float v) {
    return SpriteVertex{vx, vy, z, u, v, color[0], color[1], color[2], color[3], paletteRow};
  };
  // The order must stay as SpriteQuad states it, since the triangles index these positions.
  return {vertex(x, y, uv.u0, uv.v0), vertex(x + w, y, uv.u1, uv.v0), vertex(x, y + h, uv.u0, uv.v1),
          vertex(x + w, y + h, uv.u1, uv.v1)};
}

}  // namespace veldrun::render::gl
