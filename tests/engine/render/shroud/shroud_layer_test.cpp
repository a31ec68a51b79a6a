// The shroud hides what the player has not explored: unexplored ground is
// black, explored ground keeps its colours, and the border between them
// darkens the explored side.
#include <gtest/gtest.h>

#include "engine/data/formats/shp/shroud_frames.h"
#include "engine/render/gl/render_target.h"
#include "engine/render/map/map_renderable.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/shroud/shroud_grid.h"
#include "engine/render/terrain_fixture.h"

namespace veldrun::render {
namespace {

using testing::pixelAt;
using testing::Rgba;
using testing::TerrainFixture;

// Diamonds: frame 15 solid black, frame 0 empty, every other frame half grey.
std::shared_ptr<const ShpFile> shroudFrames() {
  // Palette index 1 stands for black, 64 for half grey and 0 for nothing drawn, so the colour of a
  // cell tells which kind of frame was put over it.
  auto file = std::make_shared<ShpFile>("shroud.shp");
  for (int frame = 0; frame < kShroudFrameCount; ++frame) {
    const uint8_t index = frame == kShroudSolidFrame ? 1 : frame == 0 ? 0 : 64;
    std::vector<uint8_t> pixels(60 * 30, 0);
    for (int y = 0; y < 30; ++y) {
      // Half the row's width grows from 2 in row 0 to 30 in row 14, then shrinks from 28 in row 15
      // to 0 in row 29, which therefore stays empty.
      const int half = y < 15 ? 2 * (y + 1) : 30 - 2 * (y - 15 + 1);
      for (int x = 30 - half; x < 30 + half; ++x) pixels[static_cast<size_t>(y * 60 + x)] = index;
    }
    file->addImage({0, 0, 60, 30, std::move(pixels)});
  }
  return file;
}

class ShroudLayerTest : public testing::OffscreenGlTest {};

TEST_F(ShroudLayerTest, HidesUnexploredCellsAndDarkensTheEdgeOfExploredGround) {
  const TerrainFixture fixture(10, 10);
  MapCamera camera = fixture.camera(320, 240);
  const MapPoint centre{10, 10};
  camera.setPan(camera.panForScreenPoint(camera.iso().tileToScreen(centre.rx, centre.ry)));
  Lighting lighting(MapLighting{.level = 0});
  MapRenderable map({.map = fixture.map,
                     .tiles = fixture.tiles.get(),
                     .theater = fixture.theater,
                     .shroudFrames = shroudFrames()},
                    lighting);
  ShroudGrid shroud(map.cells());
  shroud.revealAround(centre, 0, 2);
  // The map follows this grid from here on: the later revealAround shows up in the picture without
  // a second setShroud call.
  map.setShroud(&shroud);

  // Each call draws a whole new frame into its own target, so a probe shows the shroud as it is at
  // that moment. update() has to run before draw() as it does here, since the test changes the
  // grid between probes.
  auto colourAt = [&](MapPoint cell) {
    gl::RenderTarget target(320, 240);
    target.bind();
    device().clear({0, 0, 0, 1});
    map.update();
    map.draw(device(), camera);
    const glm::dvec2 p = camera.screenToCanvas(camera.iso().tileToScreen(cell.rx + 0.5, cell.ry + 0.5));
    return pixelAt(target.readPixels(), static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const int index = *fixture.indexOf(centre);
  EXPECT_EQ(colourAt(centre), (Rgba{index, 255 - index, 128, 255})) << "explored all round: untouched";
  EXPECT_EQ(colourAt({centre.rx + 4, centre.ry}), (Rgba{0, 0, 0, 255})) << "unexplored: black";
  // Two cells from the centre is the rim of the revealed radius: the cell itself is explored but
  // has unexplored neighbours, so a half grey frame covers it. A green of 200 would come out near
  // 100.
  const Rgba edge = colourAt({centre.rx + 2, centre.ry});
  const int edgeIndex = *fixture.indexOf({centre.rx + 2, centre.ry});
  EXPECT_NEAR(edge.g, (255 - edgeIndex) / 2, 2) << "explored next to unexplored: darkened";

  // Exploring more shows it at the next frame.
  shroud.revealAround(centre, 0, 6);
  // Radius 6 now takes in the cell four steps away that was black before.
  EXPECT_NE(colourAt({centre.rx + 4, centre.ry}), (Rgba{0, 0, 0, 255}));
}

TEST_F(ShroudLayerTest, ACellFramesByItsUnexploredNeighbours) {
  const TerrainFixture fixture(10, 10);
  const MapCells cells(fixture.map, fixture.tiles.get());
  ShroudGrid shroud(cells);
  shroud.revealAll();
  EXPECT_EQ(shroudCellFrame(shroud, 10, 10), 0);
  // Neighbours are marked one at a time to show how they combine. The frame number is not a sum
  // over neighbours: adding (0, -1) to (+1, +1) moves it from 34 down to 16.
  shroud.set(11, 11, ShroudType::Unexplored);
  EXPECT_EQ(shroudCellFrame(shroud, 10, 10), 34) << "only (+1, +1)";
  shroud.set(10, 9, ShroudType::Unexplored);
  EXPECT_EQ(shroudCellFrame(shroud, 10, 10), 16) << "(0, -1) and (+1, +1)";
  shroud.set(10, 10, ShroudType::TemporaryReveal);
  EXPECT_EQ(shroudCellFrame(shroud, 10, 10), 16) << "revealed for a while counts as seen";
  // The cell's own state comes before its neighbours: once it is unexplored, the frame is solid
  // whatever lies around it.
  shroud.set(10, 10, ShroudType::Unexplored);
  EXPECT_EQ(shroudCellFrame(shroud, 10, 10), kShroudSolidFrame);
  // Coordinates beyond the grid are a valid question with a fixed answer, so callers at the map's
  // edge need no bounds check.
  EXPECT_EQ(shroudCellFrame(shroud, -1, 3), kShroudSolidFrame) << "outside the grid is unexplored";
}

// The height is rounded up to an even number first and then halved: 5 becomes 6 and gives 3, while
// 4 is even already and gives 2.
TEST(ShroudPadding, IsHalfTheHighestHeightRoundedUpToEven) {
  EXPECT_EQ(shroudPadding(0), 0);
  EXPECT_EQ(shroudPadding(5), 3);
  EXPECT_EQ(shroudPadding(4), 2);
}

}  // namespace
}  // namespace veldrun::render
