// How the viewer's camera follows the player's hands: arrow keys and the
// mouse at the view's edge scroll, the wheel zooms a step at a time.
#pragma once

#include <glm/glm.hpp>

#include <optional>

#include "engine/render/coords/map_camera.h"

namespace veldrun::render {

struct MapViewInput {
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  std::optional<glm::dvec2> mouse = std::nullopt;  // canvas pixel, when inside the window
  int wheelSteps = 0;               // since the last frame; > 0 away from the user
};

class MapViewControls {
 public:
  // Screen pixels a second at zoom 1, and the width of the scrolling edge.
  static constexpr double kScrollSpeed = 1200;
  static constexpr double kEdge = 8;

  // Moves and zooms the camera for `seconds` of this input.
  static void apply(MapCamera& camera, const MapViewInput& input, double seconds);
};

}  // namespace veldrun::render
