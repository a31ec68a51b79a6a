// The camera reproduces the art's pixel grid: its transform puts every
// scene point where the isometric conversion says, whatever the pan and
// zoom; pan and zoom stay within the map unless the camera is free.
#include <gtest/gtest.h>

#include "engine/render/coords/map_camera.h"

namespace veldrun::render {
namespace {

constexpr MapRect kFull{0, 0, 60, 50};

// The isometric origin comes from the full map, while the camera's area covers just the local
// rectangle, so tests can use the same cell coordinates with different local areas.
MapCamera cameraOver(const MapRect& local) {
  const IsoCoords iso = IsoCoords::forMap(kFull);
  return MapCamera(iso, mapRectToScreen(iso, kFull, local));
}

// Where the camera's transform puts a scene point, in canvas pixels.
glm::dvec2 projected(const MapCamera& camera, const glm::dvec3& scene) {
  // Dividing by w gives coordinates from -1 to 1, which are then stretched over the view. The y
  // axis is flipped because clip space points up and the canvas down: a value of 1 lands on the
  // view's top edge, -1 on its bottom edge.
  const glm::dvec4 clip = glm::dmat4(camera.transform()) * glm::dvec4(scene, 1);
  const ViewRect& v = camera.view();
  return {v.x + (clip.x / clip.w + 1) / 2 * v.width, v.y + (1 - clip.y / clip.w) / 2 * v.height};
}

TEST(MapCamera, TransformPutsScenePointsOnTheArtsPixelGrid) {
  MapCamera camera = cameraOver({2, 4, 56, 44});
  camera.setView(0, 0, 640, 360);
  struct Setting {
    glm::dvec2 pan;
    double zoom;
  };
  for (const Setting& s : {Setting{{1200, 900}, 1}, Setting{{1500, 1000}, 2}, Setting{{1800, 1100}, 0.75}}) {
    camera.setZoom(s.zoom);
    camera.setPan(s.pan);
    // Takes in a fractional cell and raised levels, so height is checked along with the ground
    // position.
    for (glm::dvec3 cell : {glm::dvec3(30, 30, 0), glm::dvec3(31.5, 28, 4), glm::dvec3(40, 20, 15)}) {
      const glm::dvec3 scene = Coords::tile3dToWorld(cell.x, cell.y, cell.z);
      const glm::dvec2 expected = camera.sceneToCanvas(scene);
      const glm::dvec2 got = projected(camera, scene);
      EXPECT_NEAR(got.x, expected.x, 1e-3) << "zoom " << s.zoom << " cell " << cell.x << "," << cell.y;
      EXPECT_NEAR(got.y, expected.y, 1e-3) << "zoom " << s.zoom << " cell " << cell.x << "," << cell.y;
    }
  }
  camera.setZoom(1);
  const glm::dvec2 top = projected(camera, Coords::tile3dToWorld(30, 30, 0));
  // One cell further along both axes is 30 pixels down at zoom 1, and one level is 15 pixels up.
  // These fixed numbers check the transform without relying on sceneToCanvas.
  EXPECT_NEAR(projected(camera, Coords::tile3dToWorld(31, 31, 0)).y - top.y, 30, 1e-3);
  EXPECT_NEAR(projected(camera, Coords::tile3dToWorld(30, 30, 1)).y - top.y, -15, 1e-3);
}

TEST(MapCamera, ThePanIsRoundedToTheDeviceGridAndWholePointsFallOnPixelEdges) {
  MapCamera camera = cameraOver({2, 4, 56, 44});
  camera.setView(0, 0, 641, 361);  // odd sizes too
  camera.setFreeCamera(true);      // no limits in the way of the numbers
  camera.setPan({1300.3, 1000.7});
  // The pan is measured from the origin's screen position, so that has to be subtracted before
  // comparing.
  const glm::dvec2 centre = camera.centreScreenPoint() - camera.iso().originScreenPosition();
  EXPECT_EQ(centre, glm::dvec2(1300, 1001));
  const glm::dvec2 canvas = camera.screenToCanvas(camera.iso().tileToScreen(30, 30));
  EXPECT_EQ(canvas, glm::floor(canvas));
  camera.setDevicePixelRatio(2);
  camera.setPan({1300.3, 1000.7});
  // With two device pixels per canvas pixel the pan rounds to halves: 1300.3 becomes 2601 / 2 =
  // 1300.5 and 1000.7 becomes 2001 / 2 = 1000.5.
  EXPECT_EQ(camera.centreScreenPoint() - camera.iso().originScreenPosition(), glm::dvec2(1300.5, 1000.5));
}

TEST(MapCamera, ZoomAndPanStayInsideTheMapUnlessFree) {
  MapCamera camera = cameraOver({2, 4, 56, 44});  // 3360 × 1320 pixels
  camera.setView(0, 0, 1280, 720);
  // Height decides here: 720 / 1319 is about 0.55, while the width would need only about 0.38. The
  // larger value wins, or the view would reach past the map's top or bottom. The divisor is one
  // less than the map's 1320 pixels.
  EXPECT_NEAR(camera.getMinZoom(), 720.0 / 1319, 1e-12);
  camera.setZoom(0.1);
  EXPECT_DOUBLE_EQ(camera.getZoom(), camera.getMinZoom());
  camera.setZoom(5);
  EXPECT_DOUBLE_EQ(camera.getZoom(), CameraZoom::MAX_ZOOM);

  camera.setZoom(1);
  // A pan far outside ends at the start of the limits, and the visible rectangle must then still
  // lie on the map, with one pixel of slack at the top.
  camera.setPan({-100000, -100000});
  const ScreenRect limits = *camera.getPanLimits();
  EXPECT_EQ(camera.getPan(), glm::dvec2(limits.x, limits.y));
  const ScreenRect visible = camera.visibleScreenRect();
  EXPECT_GE(visible.x, camera.mapArea().x);
  EXPECT_GE(visible.y, camera.mapArea().y - 1);
  camera.setPan({100000, 100000});
  const ScreenRect far = camera.visibleScreenRect();
  EXPECT_LE(far.x + far.width, camera.mapArea().x + camera.mapArea().width);
  EXPECT_LE(far.y + far.height, camera.mapArea().y + camera.mapArea().height);

  camera.setFreeCamera(true);
  camera.setPan({100000, 100000});
  EXPECT_EQ(camera.getPan(), glm::dvec2(100000, 100000));
  // 0.1 is below the minimum checked above, so this holds only because the free camera skips the
  // limit.
  camera.setZoom(0.1);
  EXPECT_DOUBLE_EQ(camera.getZoom(), 0.1);
  camera.setZoom(3);
  EXPECT_DOUBLE_EQ(camera.getZoom(), 3);
}

TEST(MapCamera, AViewLargerThanTheMapIsCutToItAndPinsThePan) {
  MapCamera camera = cameraOver({2, 4, 10, 10});  // 600 × 300 pixels
  camera.setView(0, 0, 1280, 720);
  // Ten cells each way make 10 × 60 by 10 × 30 pixels, less than the requested 1280 × 720 in both
  // directions.
  EXPECT_EQ(camera.view(), (ViewRect{0, 0, 600, 300}));
  // Limits of a map no larger than the view have a negative extent: the pan sits at their start.
  const ScreenRect limits =
      computeCameraPanLimits({1280, 720}, camera.mapArea(), camera.iso().originScreenPosition());
  EXPECT_LT(limits.width, 0);
  CameraPan pan;
  pan.setPanLimits(limits);
  pan.setPan({limits.x + 50, limits.y + 50});
  EXPECT_EQ(pan.getPan(), glm::dvec2(limits.x, limits.y));
}

TEST(CameraZoom, MinimumIsClampedAndRaisesTheZoom) {
  CameraZoom zoom;
  // The minimum is held between 0.1 and 1, so 5 becomes 1 and 0.01 becomes 0.1.
  zoom.setMinZoom(5);
  EXPECT_DOUBLE_EQ(zoom.getMinZoom(), 1);
  zoom.setMinZoom(0.01);
  EXPECT_DOUBLE_EQ(zoom.getMinZoom(), 0.1);
  zoom.setZoom(0.2);
  // Raising the minimum above the current zoom of 0.2 must pull the zoom up with it at once.
  zoom.setMinZoom(0.5);
  EXPECT_DOUBLE_EQ(zoom.getZoom(), 0.5);
  // A positive wheel delta zooms out and a negative one zooms in; the delta of -3 below adds 0.1.
  zoom.applyStep(wheelZoomStep(+3));
  EXPECT_DOUBLE_EQ(zoom.getZoom(), 0.5) << "cannot go below the minimum";
  zoom.applyStep(wheelZoomStep(-3));
  EXPECT_DOUBLE_EQ(zoom.getZoom(), 0.6);
  zoom.reset();
  EXPECT_DOUBLE_EQ(zoom.getZoom(), 1);
  EXPECT_DOUBLE_EQ(zoom.getMinZoom(), 1);
}

}  // namespace
}  // namespace veldrun::render
