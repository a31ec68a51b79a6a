// The vertex every sprite mesh is made of (ground, map sprites, shroud, 2D
// pictures), and its layout for the materials' shader inputs.
#pragma once

#include <array>

#include "engine/render/gl/vertex_array.h"

namespace veldrun::render::gl {

struct SpriteVertex {
  float x = 0, y = 0, z = 0;  // position, in whatever space the material's transform takes
  float u = 0, v = 0;         // texture coordinates; v = 0 is the texture's top row
  // Colour multiplier: light in r, g, b (may exceed 1), visibility in a.
  float r = 1, g = 1, b = 1, a = 1;
  float paletteRow = -1;  // the palette texture's row; negative: the material's row
};

// Shader input locations shared by every sprite material.
namespace sprite_input {
inline constexpr uint32_t kPosition = 0;
inline constexpr uint32_t kUv = 1;
inline constexpr uint32_t kColorMultiplier = 2;
inline constexpr uint32_t kPaletteRow = 3;
// Per-instance translation for instanced drawing (0 when no buffer feeds it).
inline constexpr uint32_t kInstanceOffset = 4;
}  // namespace sprite_input

std::array<VertexAttribute, 4> spriteVertexAttributes();

// A quad is four vertices in the order top-left, top-right, bottom-left,
// bottom-right (drawn as triangles 0-1-2 and 2-1-3).
using SpriteQuad = std::array<SpriteVertex, 4>;

// A texture rectangle, in texture coordinates.
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};
// The rectangle of whole pixels (x, y, w, h) of a texture of this size.
UvRect pixelUvRect(int x, int y, int width, int height, int textureWidth, int textureHeight);

// An axis-aligned quad for a y-down pixel space: top-left corner (x, y) at
// depth z, size w × h, every vertex with `color` and `paletteRow`.
SpriteQuad rectQuad(float x, float y, float z, float w, float h, const UvRect& uv,
                    const std::array<float, 4>& color = {1, 1, 1, 1}, float paletteRow = -1);

}  // namespace veldrun::render::gl
