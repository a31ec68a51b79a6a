#include "engine/render/view/map_view_controls.h"

#include <cstdlib>

namespace veldrun::render {

void MapViewControls::apply(MapCamera& camera, const MapViewInput& input, double seconds) {
  // Turning the wheel away from the user zooms in: a negative delta in the
  // convention wheelZoomStep takes (positive towards the user).
  for (int step = 0; step < std::abs(input.wheelSteps); ++step)
    camera.applyZoomStep(wheelZoomStep(-input.wheelSteps));
  glm::dvec2 direction{0, 0};
  if (input.left) direction.x -= 1;
  if (input.right) direction.x += 1;
  if (input.up) direction.y -= 1;
  if (input.down) direction.y += 1;
  if (input.mouse) {
    const ViewRect& view = camera.view();
    const glm::dvec2 p = *input.mouse;
    if (p.x < view.x + kEdge) direction.x -= 1;
    if (p.x >= view.x + view.width - kEdge) direction.x += 1;
    if (p.y < view.y + kEdge) direction.y -= 1;
    if (p.y >= view.y + view.height - kEdge) direction.y += 1;
  }
  direction = glm::clamp(direction, glm::dvec2(-1), glm::dvec2(1));
  if (direction == glm::dvec2(0)) return;
  camera.setPan(camera.getPan() + direction * (kScrollSpeed * seconds / camera.getZoom()));
}

}  // namespace veldrun::render
