// Pictures placed in the scene as quads that face the camera, so that each
// picture pixel covers exactly one screen pixel at zoom 1. A picture is
// given by its pixel rectangle relative to an anchor scene point (x right,
// y down, in screen pixels), as the art positions it.
#pragma once

#include <glm/glm.hpp>

#include <array>

#include "engine/render/gl/sprite_vertex.h"

namespace veldrun::render {

// The scene offset that moves a point by (dx, dy) screen pixels (y down).
glm::dvec3 screenOffsetInScene(double dx, double dy);

struct BillboardRect {
  double left = 0;  // pixels from the anchor's screen point
  double top = 0;
  double width = 0;
  double height = 0;
};

gl::SpriteQuad billboardQuad(const glm::dvec3& anchor, const BillboardRect& rect, const gl::UvRect& uv,
                             const std::array<float, 4>& multiplier = {1, 1, 1, 1}, float paletteRow = -1);

// Rewrites only the colour multiplier of a quad's four vertices.
void setQuadMultiplier(gl::SpriteQuad& quad, const std::array<float, 4>& multiplier);
// Rewrites only its texture rectangle.
void setQuadUv(gl::SpriteQuad& quad, const gl::UvRect& uv);

}  // namespace veldrun::render
