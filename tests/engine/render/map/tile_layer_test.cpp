// The ground lands on the art's pixel grid: a flat cell fills exactly its
// 60 × 30 diamond below its top corner, a height level lifts it 15 pixels,
// light multiplies its colours, and a tile the theater lacks is clear ground.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/map/map_renderable.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/terrain_fixture.h"

namespace veldrun::render {
namespace {

using testing::pixelAt;
using testing::TerrainFixture;

constexpr int kWidth = 240, kHeight = 120;

class TileLayerTest : public testing::OffscreenGlTest {
 protected:
  // Draws the fixture with the camera centred on `centre`'s top corner; the
  // pixel of every index is what the probes read.
  Bitmap draw(const TerrainFixture& fixture, MapCamera& camera, MapPoint centre,
              Lighting lighting = flatLight()) {
    camera.setPan(camera.panForScreenPoint(camera.iso().tileToScreen(centre.rx, centre.ry)));
    MapRenderable map({.map = fixture.map, .tiles = fixture.tiles.get(), .theater = fixture.theater},
                      lighting);
    gl::RenderTarget target(kWidth, kHeight);
    target.bind();
    device().clear({0, 0, 0, 1});
    map.update();
    map.draw(device(), camera);
    return target.readPixels();
  }

  // No height light, so every probed colour is exactly the palette's.
  static Lighting flatLight() { return Lighting(MapLighting{.level = 0}); }

  static int indexAt(const Bitmap& picture, int x, int y) {
    const testing::Rgba c = pixelAt(picture, x, y);
    return c.b == 128 ? c.r : -1;  // -1: background
  }
};

// Diamond row r: the pixels it covers, relative to the top corner's column.
std::pair<int, int> diamondRow(int r) {
  const int half = r < 15 ? 2 * (r + 1) : 30 - 2 * (r - 15 + 1);
  return {-half, half};
}

TEST_F(TileLayerTest, AFlatCellFillsItsDiamondBelowItsTopCorner) {
  const TerrainFixture fixture(6, 6);
  MapCamera camera = fixture.camera(kWidth, kHeight);
  const MapPoint cell{5, 6};
  const Bitmap out = draw(fixture, camera, cell);
  const glm::dvec2 top = camera.screenToCanvas(camera.iso().tileToScreen(cell.rx, cell.ry));
  ASSERT_EQ(top, glm::floor(top)) << "the top corner falls on a pixel edge";
  const int x0 = static_cast<int>(top.x), y0 = static_cast<int>(top.y);
  const int index = *fixture.indexOf(cell);
  int inside = 0;
  for (int r = 0; r < 30; ++r) {
    const auto [from, to] = diamondRow(r);
    for (int x = from; x < to; ++x, ++inside) ASSERT_EQ(indexAt(out, x0 + x, y0 + r), index) << x << "," << r;
    EXPECT_NE(indexAt(out, x0 + from - 1, y0 + r), index) << "left of row " << r;
    EXPECT_NE(indexAt(out, x0 + to, y0 + r), index) << "right of row " << r;
  }
  EXPECT_EQ(inside, 900);
  EXPECT_NE(indexAt(out, x0, y0 - 1), index);
  EXPECT_NE(indexAt(out, x0, y0 + 30), index);
}

TEST_F(TileLayerTest, OneHeightLevelLiftsACellFifteenPixels) {
  const MapPoint cell{5, 6};
  const TerrainFixture flat(6, 6), raised(6, 6, {{cell, 1, 0}});
  MapCamera camera = flat.camera(kWidth, kHeight);
  const Bitmap before = draw(flat, camera, cell);
  const Bitmap after = draw(raised, camera, cell);
  const glm::dvec2 top = camera.screenToCanvas(camera.iso().tileToScreen(cell.rx, cell.ry));
  const int x0 = static_cast<int>(top.x), y0 = static_cast<int>(top.y), index = *flat.indexOf(cell);
  for (int r = 0; r < 29; ++r) {  // row 29 of the format's diamond is empty
    const auto [from, to] = diamondRow(r);
    EXPECT_EQ(indexAt(before, x0 + from, y0 + r), index);
    EXPECT_EQ(indexAt(after, x0 + from, y0 + r - 15), index) << "row " << r;
    EXPECT_EQ(indexAt(after, x0 + to - 1, y0 + r - 15), index) << "row " << r;
  }
  EXPECT_NE(indexAt(after, x0, y0 - 16), index);
  EXPECT_NE(indexAt(after, x0, y0 + 15), index)
      << "the bottom half of its old place shows what lies in front";
}

TEST_F(TileLayerTest, LightMultipliesTheGroundPerCell) {
  const MapPoint cell{5, 6};
  const TerrainFixture fixture(6, 6, {{cell, 4, 0}});
  MapCamera camera = fixture.camera(kWidth, kHeight);
  // Default light: 1 + 0.032 × 4 at height 4, a red tint.
  Lighting lighting(MapLighting{.level = 0.032, .red = 0.5});
  const Bitmap out = draw(fixture, camera, cell, lighting);
  const glm::dvec2 top = camera.screenToCanvas(camera.iso().tile3dToScreen(cell.rx, cell.ry, 4));
  const testing::Rgba got = pixelAt(out, static_cast<int>(top.x), static_cast<int>(top.y) + 15);
  const int index = *fixture.indexOf(cell);
  EXPECT_NEAR(got.r, index * 0.5 * 1.128, 1.0);
  EXPECT_NEAR(got.g, std::min(255.0, (255 - index) * 1.128), 1.0);
  EXPECT_NEAR(got.b, 128 * 1.128, 1.0);
}

TEST_F(TileLayerTest, ATileTheTheaterLacksIsClearGroundAtItsHeight) {
  TerrainFixture fixture(6, 6);
  MapTile& tile = const_cast<MapTile&>(fixture.map.tiles.at(5, 2));
  tile.tileNum = 999;
  tile.z = 2;
  LogCapture logs;
  MapCamera camera = fixture.camera(kWidth, kHeight);
  const Bitmap out = draw(fixture, camera, {tile.rx, tile.ry});
  const glm::dvec2 top = camera.screenToCanvas(camera.iso().tile3dToScreen(tile.rx, tile.ry, 2));
  EXPECT_EQ(indexAt(out, static_cast<int>(top.x), static_cast<int>(top.y) + 15), TerrainFixture::kClearIndex);
  EXPECT_TRUE(logs.contains("1 tile number is not in the theater (999)"));
  EXPECT_EQ(logs.count(LogLevel::Warn), 1u);
}

}  // namespace
}  // namespace veldrun::render
