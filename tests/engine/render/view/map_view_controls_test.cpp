// The viewer's hands on the camera: arrow keys and the mouse at the view's
// edge scroll (faster zoomed out), the wheel zooms in when turned away.
#include <gtest/gtest.h>

#include "engine/render/terrain_fixture.h"
#include "engine/render/view/map_view_controls.h"

namespace veldrun::render {
namespace {

TEST(MapViewControls, KeysAndTheViewsEdgeScrollAndTheWheelZooms) {
  const testing::TerrainFixture fixture(30, 30);
  MapCamera camera = fixture.camera(400, 300);
  const glm::dvec2 start{1000, 500};
  struct Case {
    const char* what;
    MapViewInput input;
    glm::dvec2 moved;
  };
  // The distance one held direction should cover in a time step of 0.1; the diagonal case expects
  // it in full on both axes.
  const double step = MapViewControls::kScrollSpeed * 0.1;
  const Case cases[] = {
      {"nothing held", {}, {0, 0}},
      {"right arrow", {.right = true}, {step, 0}},
      {"up and left", {.left = true, .up = true}, {-step, -step}},
      {"mouse at the left edge", {.mouse = glm::dvec2(2, 150)}, {-step, 0}},
      {"mouse at the bottom edge and the down arrow: no faster",
       {.down = true, .mouse = glm::dvec2(200, 299)},
       {0, step}},
      {"mouse inside", {.mouse = glm::dvec2(200, 150)}, {0, 0}},
  };
  for (const Case& c : cases) {
    // Every case starts from the same pan, so no movement carries over into the next.
    camera.setPan(start);
    MapViewControls::apply(camera, c.input, 0.1);
    EXPECT_EQ(camera.getPan() - start, c.moved) << c.what;
  }
  camera.setZoom(1);
  // A time step of 0 shows that the wheel does not depend on elapsed time. Steps add 0.1 each
  // rather than multiply: two give 1.2, not 1.21, and one back gives 1.1.
  MapViewControls::apply(camera, {.wheelSteps = 2}, 0);
  EXPECT_DOUBLE_EQ(camera.getZoom(), 1.2) << "turned away: in";
  MapViewControls::apply(camera, {.wheelSteps = -1}, 0);
  EXPECT_DOUBLE_EQ(camera.getZoom(), 1.1) << "turned back: out";
  camera.setPan(start);
  // Uses the zoom of 1.1 left by the wheel checks, so the order of these steps matters.
  MapViewControls::apply(camera, {.right = true}, 0.1);
  EXPECT_NEAR(camera.getPan().x - start.x, step / 1.1, 1e-9) << "zoomed in, a screen's worth is less ground";
}

}  // namespace
}  // namespace veldrun::render
