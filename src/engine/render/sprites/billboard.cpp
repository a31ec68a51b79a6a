/*
 * Builds flat, screen-facing quads in the scene from sizes given in screen pixels. billboardQuad()
 * offsets the anchor along the camera's axes for each corner, and the two setters later change
 * light or texture coordinates without touching positions.
 */
#include "engine/render/sprites/billboard.h"

#include "engine/render/coords/map_camera.h"

namespace veldrun::render {

glm::dvec3 screenOffsetInScene(double dx, double dy) {
  // Computed on the first call and kept, so these axes and the scale have to stay fixed while the
  // program runs.
  static const glm::dvec3 right = MapCamera::rightAxisOf() * MapCamera::sceneUnitsPerPixel();
  static const glm::dvec3 down = -MapCamera::upAxisOf() * MapCamera::sceneUnitsPerPixel();
  return right * dx + down * dy;
}

gl::SpriteQuad billboardQuad(const glm::dvec3& anchor, const BillboardRect& rect, const gl::UvRect& uv,
                             const std::array<float, 4>& multiplier, float paletteRow) {
  auto vertex = [&](double px, double py, float u, float v) {
    // Added up in double and narrowed to float only at the end, which keeps small pixel offsets
    // exact beside large anchors for as long as possible.
    const glm::dvec3 p = anchor + screenOffsetInScene(px, py);
    return gl::SpriteVertex{static_cast<float>(p.x),
                            static_cast<float>(p.y),
                            static_cast<float>(p.z),
                            u,
                            v,
                            multiplier[0],
                            multiplier[1],
                            multiplier[2],
                            multiplier[3],
                            paletteRow};
  };
  const double right = rect.left + rect.width, bottom = rect.top + rect.height;
  // The corner order is top-left, top-right, bottom-left, bottom-right; setQuadUv() relies on it.
  return {vertex(rect.left, rect.top, uv.u0, uv.v0), vertex(right, rect.top, uv.u1, uv.v0),
          vertex(rect.left, bottom, uv.u0, uv.v1), vertex(right, bottom, uv.u1, uv.v1)};
}

void setQuadMultiplier(gl::SpriteQuad& quad, const std::array<float, 4>& multiplier) {
  for (gl::SpriteVertex& v : quad) {
    v.r = multiplier[0];
    v.g = multiplier[1];
    v.b = multiplier[2];
    v.a = multiplier[3];
  }
}

void setQuadUv(gl::SpriteQuad& quad, const gl::UvRect& uv) {
  // Corners 0 and 2 form the left side, 0 and 1 the top.
  quad[0].u = quad[2].u = uv.u0;
  quad[1].u = quad[3].u = uv.u1;
  quad[0].v = quad[1].v = uv.v0;
  quad[2].v = quad[3].v = uv.v1;
}

}  // namespace veldrun::render
