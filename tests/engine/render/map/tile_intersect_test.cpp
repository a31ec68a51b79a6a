// The hit test names the cell drawn under a point: probed on a drawn hill
// (a raised plateau, ramps rising to it on every side and corner), the cell
// whose colour a pixel shows is the cell the hit test returns.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/data/formats/tmp/ramp_corners.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/map/map_renderable.h"
#include "engine/render/map/tile_intersect.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/terrain_fixture.h"

namespace veldrun::render {
namespace {

using testing::ShapedCell;
using testing::TerrainFixture;

// A plateau two levels up with ramps on its sides and corners.
const std::vector<ShapedCell> kHill = {
    {{9, 9}, 2, 0},  {{10, 9}, 2, 0},  {{9, 10}, 2, 0}, {{10, 10}, 2, 0},  // the top
    {{8, 9}, 1, 1},  {{8, 10}, 1, 1},                                      // rising towards +x
    {{9, 8}, 1, 2},  {{10, 8}, 1, 2},                                      // rising towards +y
    {{11, 9}, 1, 3}, {{11, 10}, 1, 3},                                     // rising towards −x
    {{9, 11}, 1, 4}, {{10, 11}, 1, 4},                                     // rising towards −y
    {{8, 8}, 1, 5},  {{11, 11}, 1, 7}, {{11, 8}, 1, 6}, {{8, 11}, 1, 8},   // corners
};

class TileIntersectTest : public testing::OffscreenGlTest {};

TEST_F(TileIntersectTest, ReturnsTheCellDrawnUnderAPointOnFlatRaisedAndSlopedGround) {
  const TerrainFixture fixture(10, 10, kHill);
  MapCamera camera = fixture.camera(320, 240);
  camera.setPan(camera.panForScreenPoint(camera.iso().tileToScreen(10, 10)));
  Lighting lighting(MapLighting{.level = 0});
  MapRenderable map({.map = fixture.map, .tiles = fixture.tiles.get(), .theater = fixture.theater}, lighting);
  gl::RenderTarget target(320, 240);
  target.bind();
  device().clear({0, 0, 0, 1});
  map.draw(device(), camera);
  const Bitmap picture = target.readPixels();
  const MapTileIntersectHelper hits(map.cells(), camera);

  // Points on each cell of the hill and a few flat ones: its shape's centre
  // and points towards its corners (raised ones on slopes). Raised ground in
  // front may cover a point: the probe's colour says which cell is drawn.
  std::vector<std::pair<MapPoint, glm::dvec2>> probes;
  std::vector<ShapedCell> cells = kHill;
  for (MapPoint flat : {MapPoint{7, 9}, MapPoint{12, 10}, MapPoint{9, 12}, MapPoint{10, 7}})
    cells.push_back({flat, 0, 0});
  for (const ShapedCell& c : cells) {
    const std::array<int, 4> raise = rampCorners(c.ramp);
    const IsoCoords& iso = camera.iso();
    const glm::dvec2 left = iso.tile3dToScreen(c.cell.rx, c.cell.ry + 1, c.z + raise[0]);
    const glm::dvec2 top = iso.tile3dToScreen(c.cell.rx, c.cell.ry, c.z + raise[1]);
    const glm::dvec2 right = iso.tile3dToScreen(c.cell.rx + 1, c.cell.ry, c.z + raise[2]);
    const glm::dvec2 bottom = iso.tile3dToScreen(c.cell.rx + 1, c.cell.ry + 1, c.z + raise[3]);
    const glm::dvec2 centre = (left + top + right + bottom) / 4.0;
    // Pixels at an outline belong to whichever neighbour is drawn later: probe inside it.
    auto clearOfEdges = [&](glm::dvec2 p) {
      const glm::dvec2 outline[] = {top, right, bottom, left};
      for (int i = 0; i < 4; ++i) {
        const glm::dvec2 a = outline[i], b = outline[(i + 1) % 4];
        const double length = glm::length(b - a);
        if (length > 0 && std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length < 3)
          return false;
      }
      return true;
    };
    for (glm::dvec2 corner : {centre, top, right, bottom, left}) {
      const glm::dvec2 p = corner + (centre - corner) * 0.7;
      if (clearOfEdges(p)) probes.push_back({c.cell, p});
    }
  }
  ASSERT_GT(probes.size(), 60u);
  for (const auto& [cell, screen] : probes) {
    const glm::dvec2 canvas = glm::floor(camera.screenToCanvas(screen)) + 0.5;
    const testing::Rgba color =
        testing::pixelAt(picture, static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    const std::optional<MapPoint> drawn = fixture.cellOfIndex(color.r);
    const std::optional<MapPoint> hit = hits.getTileAtScreenPoint(canvas);
    const std::string where =
        fmt::format("near cell ({}, {}) at canvas ({}, {})", cell.rx, cell.ry, canvas.x, canvas.y);
    ASSERT_TRUE(drawn) << where;
    ASSERT_TRUE(hit) << where;
    EXPECT_EQ(*hit, *drawn) << where << " hit (" << hit->rx << ", " << hit->ry << ")";
  }
}

TEST_F(TileIntersectTest, HighGroundComesFirstEvenAtTheMapsTopEdge) {
  // (6, 6) lies on the map's second row; raised four levels it is drawn
  // where the ground under the point, (4, 4), is off the map.
  const TerrainFixture fixture(10, 10, {{{6, 6}, 4, 0}, {{9, 9}, 2, 0}});
  MapCamera camera = fixture.camera(320, 240);
  camera.setPan(camera.panForScreenPoint(camera.iso().tileToScreen(8, 8)));
  const MapCells cells(fixture.map, fixture.tiles.get());
  const MapTileIntersectHelper hits(cells, camera);
  for (auto [cell, z] : {std::pair{MapPoint{6, 6}, 4}, {MapPoint{9, 9}, 2}}) {
    const glm::dvec2 onTop =
        camera.screenToCanvas(camera.iso().tile3dToScreen(cell.rx + 0.5, cell.ry + 0.5, z));
    const std::vector<MapPoint> all = hits.intersectTilesByScreenPos(onTop);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), cell) << "the raised cell before the ground it covers";
    EXPECT_EQ(hits.getTileCenterScreenPoint(cell), onTop);
  }
  EXPECT_FALSE(hits.getTileAtScreenPoint({-5, 10})) << "outside the view";
  camera.setPan({-100000, -100000});
  EXPECT_FALSE(hits.getTileAtScreenPoint({160, 120})) << "off the map";
}

}  // namespace
}  // namespace veldrun::render
