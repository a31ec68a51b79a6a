// The rules the demo maps' ground keeps so the temperate tiles draw it
// without holes: roads turn only as the road pieces do, drops towards the
// viewer stand on cliff faces, coasts pass through cell centres, hills are
// ramps whose corners meet.
#include <gtest/gtest.h>

#include <algorithm>

#include "demo/maps/map_designs.h"
#include "demo/maps/map_preview.h"
#include "demo/maps/terrain_plan.h"

namespace veldrun::demo {
namespace {

const TileCatalog& catalog() {
  static const TileCatalog kCatalog(paintTemperateTileSets());
  return kCatalog;
}

// Tile number → how many cells use it.
std::map<int, int> tileUse(const TerrainPlan& plan) {
  std::map<int, int> use;
  for (const MapTile& tile : plan.tiles(catalog())) ++use[tile.tileNum];
  return use;
}

TEST(TerrainPlan, RoadsTurnOnlyTheWaysTheRoadPiecesTurn) {
  TerrainPlan plan(MapGrid(30, 30));
  plan.addRoad({{20, 20}, {26, 20}, {26, 26}, {32, 26}});  // along x, turn to y, turn back to x
  const std::map<int, int> use = tileUse(plan);
  EXPECT_EQ(use.at(catalog().tileNumber(kRoadSet, 3)), 1);  // −x to +y
  EXPECT_EQ(use.at(catalog().tileNumber(kRoadSet, 4)), 1);  // −y to +x
  EXPECT_EQ(use.at(catalog().tileNumber(kRoadSet, 0)), 12);
  EXPECT_EQ(use.at(catalog().tileNumber(kRoadSet, 1)), 5);

  EXPECT_THROW(plan.addRoad({{25, 25}, {20, 25}}), std::logic_error);  // towards −x

  // A road that ends on the side of another has no piece: a T junction.
  TerrainPlan junction(MapGrid(30, 30));
  junction.addRoad({{20, 20}, {30, 20}});
  junction.addRoad({{25, 14}, {25, 20}});
  EXPECT_THROW(junction.tiles(catalog()), std::logic_error);
  // Crossing it gives the crossing piece.
  junction.addRoad({{25, 20}, {25, 24}});
  EXPECT_EQ(tileUse(junction).at(catalog().tileNumber(kRoadSet, 2)), 1);
}

TEST(TerrainPlan, HighGroundStandsOnCliffFacesThatFaceTheViewer) {
  TerrainPlan plan(MapGrid(30, 30));
  // High ground below rx 12 for ry < 35, below rx 9 further down: a step.
  plan.addPlateau({true, {{0, 12}, {35, 9}}, 0});
  EXPECT_EQ(plan.at({11, 30}).z, kCliffHeight);
  EXPECT_EQ(plan.at({12, 30}).ground, Ground::Cliff);
  EXPECT_EQ(plan.at({12, 30}).tileIndex, 0);  // face on its −x edge
  EXPECT_EQ(plan.at({10, 35}).tileIndex, 1);  // under the step: face on its −y edge
  EXPECT_EQ(plan.at({9, 35}).tileIndex, 2);   // the concave corner
  EXPECT_EQ(plan.at({12, 35}).tileIndex, 3);  // the convex corner's pillar
  EXPECT_NO_THROW(plan.tiles(catalog()));

  // A raised cell with nothing in front of it leaves a hole.
  plan.at({20, 20}).z = 2;
  EXPECT_THROW(plan.tiles(catalog()), std::logic_error);
}

TEST(TerrainPlan, PassesLeadUpToTheHighGroundWithoutAFace) {
  const MapGrid grid(30, 30);
  TerrainPlan plan(grid);
  plan.addPlateau({true, {{0, 10}}, 33});
  for (int offset = 0; offset < kCliffHeight; ++offset) {
    const PlanCell& slope = plan.at({10 + offset, 36});
    EXPECT_EQ(slope.ground, Ground::Slope);
    EXPECT_EQ(slope.z, kCliffHeight - 1 - offset);
  }
  EXPECT_EQ(plan.at({10, 32}).ground, Ground::Cliff);
  EXPECT_NO_THROW(plan.tiles(catalog()));
}

TEST(TerrainPlan, LakesAreWaterInsideShoresAroundAndNeverTouchReservedGround) {
  TerrainPlan plan(MapGrid(40, 40));
  plan.reserveArea({40, 40}, 3);
  plan.addLake({44, 40}, 5, 4);
  std::map<int, int> use = tileUse(plan);
  EXPECT_GT(use[catalog().tileNumber(kWaterSet)], 10);
  for (int dy = -6; dy <= 6; ++dy) {
    for (int dx = -8; dx <= 8; ++dx) {
      const MapPoint cell{44 + dx, 40 + dy};
      if (plan.at(cell).ground != Ground::Water) continue;
      for (MapPoint n : {MapPoint{cell.rx + 1, cell.ry}, MapPoint{cell.rx - 1, cell.ry},
                         MapPoint{cell.rx, cell.ry + 1}, MapPoint{cell.rx, cell.ry - 1}}) {
        EXPECT_TRUE(plan.at(n).ground == Ground::Water || plan.at(n).ground == Ground::Shore)
            << n.rx << "," << n.ry;
      }
    }
  }
  for (int dx = -3; dx <= 3; ++dx) EXPECT_EQ(plan.at({40 + dx, 40}).ground, Ground::Clear);
}

TEST(TerrainPlan, HillsAreRampsWhoseCornersMeet) {
  TerrainPlan plan(MapGrid(40, 40));
  plan.addHills(4, 2, 2, 7);
  std::map<int, int> use = tileUse(plan);  // throws on a seam or a ramp shape no tile has
  int ramps = 0;
  for (int ramp = 0; ramp < 20; ++ramp) ramps += use[catalog().tileNumber(kRampSet, ramp)];
  EXPECT_GT(ramps, 40);
}

// Tiles of raised ground (hill tops, cliff lips) must reach the tiles in
// front of them: a pixel no tile paints shows as a dark line in the game.
TEST(TerrainPlan, TheGroundOfADemoMapLeavesNoPixelUnpainted) {
  const MapDesign& design = demoMapDesigns().front();
  const TerrainPlan plan = buildTerrain(design);
  const PreviewArt art{&catalog(), {}, {}, makePalette(PaletteKind::Iso)};
  const IndexedImage picture = renderMapPicture(plan.grid(), plan.tiles(catalog()), {}, {}, art);
  ASSERT_FALSE(picture.pixels.empty());
  EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), uint8_t{0}), 0) << design.section;
}

}  // namespace
}  // namespace veldrun::demo
