// The coordinate model: neighbour directions, sub-cells, ramps and heights.
#include "engine/game/world/coords.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/game/world/terrain.h"

namespace veldrun::game {
namespace {

// Calls the coordinate helpers with literal inputs and compares the results with literal tables,
// so no game or map is built. The tests share no state and can run in any order. Between them they
// pin the numbering of directions, sub-cells, ramps and terrain types, which means that
// renumbering one of these shows up here as a failed case.
TEST(Coords, NeighbourDirectionsInTheirNumberedOrder) {
  const TileCoords expected[] = {{-1, -1}, {-1, 0}, {0, -1}, {-1, 1}, {1, -1}, {0, 1}, {1, 1}, {1, 0}};
  // The enum's number is the table index, so reordering the directions fails here even if the set
  // of offsets stays the same.
  for (int d = 0; d < kDirectionCount; ++d)
    EXPECT_EQ(directionOffset(static_cast<Direction>(d)), expected[d]) << d;
  // 8 is one past the last direction and must throw instead of giving an offset.
  EXPECT_THROW(directionOffset(static_cast<Direction>(8)), Error);
}

TEST(Coords, SubCellsRoundTripThroughTheirOffsets) {
  const Vec2 offsets[] = {{128, 128}, {64, 64}, {192, 64}, {64, 192}, {192, 192}};
  for (int subCell = 0; subCell < kSubCellCount; ++subCell) {
    EXPECT_EQ(subCellOffset(subCell), offsets[subCell]);
    EXPECT_EQ(subCellAt(subCellOffset(subCell)), subCell);
  }
  // The corner reads as 0, although the nearest offset is sub-cell 1's {64, 64}.
  EXPECT_EQ(subCellAt({0, 0}), 0);
  EXPECT_EQ(subCellAt({128, 40}), 0);  // on the middle line
  // Right of 128 and above it, so this is the quarter around {192, 64}, which is sub-cell 2.
  EXPECT_EQ(subCellAt({250, 10}), 2);
}

TEST(Coords, RampHeightsBlendTheCorners) {
  struct Case {
    int ramp;
    double u, v, levels;
  };
  // Ramp 5 raises a single corner: at the middle it gives 1 × 0.5 × 0.5 = 0.25. Ramp 13 climbs to
  // 2 levels at (1, 1) and passes 1 halfway.
  const Case cases[] = {
      {0, 0.5, 0.5, 0}, {1, 0, 0, 0},      {1, 1, 1, 1}, {1, 1, 0, 1},        {2, 0, 1, 1},  {2, 1, 0, 0},
      {13, 1, 1, 2},    {13, 0.5, 0.5, 1}, {5, 1, 1, 1}, {5, 0.5, 0.5, 0.25}, {21, 1, 1, 0},  // beyond the
                                                                                              // table: flat
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(rampHeightAt(c.ramp, c.u, c.v), c.levels) << c.ramp;
}

TEST(Coords, TerrainTypesGiveTheirLandTypes) {
  const std::pair<int, LandType> cases[] = {
      {0, LandType::Clear}, {5, LandType::Cliff},  {6, LandType::Railroad}, {7, LandType::Rock},
      {8, LandType::Rock},  {9, LandType::Water},  {10, LandType::Beach},   {11, LandType::Road},
      {12, LandType::Road}, {13, LandType::Clear}, {14, LandType::Rough},   {15, LandType::Cliff}};
  for (const auto& [number, land] : cases)
    EXPECT_EQ(landTypeOf(*terrainTypeFromNumber(number)), land) << number;
  // Not every number names a terrain type; 3 gives an empty result, so callers must check before
  // dereferencing.
  EXPECT_FALSE(terrainTypeFromNumber(3));
  EXPECT_EQ(zoneTypeOf(LandType::Beach), ZoneType::Water);
  EXPECT_EQ(zoneTypeOf(LandType::Rough), ZoneType::Ground);
}

TEST(Coords, HeightLevelsRoundTripThroughWorldHeight) {
  for (double levels : {0.0, 1.0, 4.0, 2.5}) {
    EXPECT_NEAR(coords::worldToTileHeight(coords::tileHeightToWorld(levels)), levels, 1e-12);
  }
  EXPECT_NEAR(coords::zScale(), 0.8165, 1e-3);
}

}  // namespace
}  // namespace veldrun::game
