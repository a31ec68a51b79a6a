// The map's tiles: dense lookups, tile images the theater lacks, ramps
// beyond the table, and the rock behind cliffs.
#include "engine/game/world/map_tiles.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "common/log.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

using testing::TableTileFacts;
using testing::TestMapLayout;

// Builds map files in memory and turns them into tiles with a table of made-up tile facts, so that
// no theater data is needed. The facts decide terrain type, height and ramp for a tile number,
// while the map file says which number and height stands where. Building the tiles does the work
// under test: it looks up the facts, logs warnings or throws, and applies the cliff rule. The
// tests then read single tiles back.
MapFile testMap(int width, int height, std::vector<MapTile> changed) {
  TestMapLayout setup;
  setup.width = width;
  setup.height = height;
  setup.tiles = std::move(changed);
  return MapFile(testing::buildTestMap(setup));
}

TEST(MapTiles, LooksTilesUpByMapAndDisplayCoordinates) {
  TableTileFacts facts;
  const MapFile map = testMap(6, 5, {{.rx = 5, .ry = 3, .z = 2, .tileNum = 0}});
  MapTiles tiles(map, facts, 0);
  // Every place of the (2W − 1) × H grid is one tile.
  EXPECT_EQ(tiles.count(), static_cast<size_t>(11 * 5));
  const Tile* tile = tiles.getByMapCoords(5, 3);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->z, 2);
  // Both lookups must lead to the same tile object, not to equal copies.
  EXPECT_EQ(tiles.getByDisplayCoords(tile->dx, tile->dy), tile);
  EXPECT_EQ(tiles.get({-1, 3}), nullptr);
  EXPECT_EQ(tiles.get({500, 3}), nullptr);
  // This direction adds {1, 0}, so (5, 3) leads to (6, 3).
  EXPECT_EQ(tiles.neighbour(*tile, Direction::BottomRight), tiles.get({6, 3}));
  // Off the map the lookup gives a placeholder of rock where get() gives null, so callers can read
  // it without a null check.
  EXPECT_TRUE(tiles.getOrPlaceholder({-4, -4}).placeholder);
  EXPECT_EQ(tiles.getOrPlaceholder({-4, -4}).landType, LandType::Rock);
}

TEST(MapTiles, ImagesTheTheaterLacksAreClearWithOneWarningPerNumber) {
  TableTileFacts facts;
  facts.missing = {40};
  // Terrain type 9 is water. Ramp 33 lies beyond the table, so the tile becomes flat but keeps its
  // land type.
  facts.images[41] = {.terrainType = 9, .rampType = 33};
  const MapFile map = testMap(6, 5,
                              {{.rx = 4, .ry = 3, .tileNum = 40},
                               {.rx = 5, .ry = 3, .tileNum = 40},
                               {.rx = 4, .ry = 4, .tileNum = 41},
                               {.rx = 5, .ry = 4, .tileNum = 41}});
  LogCapture log;
  MapTiles tiles(map, facts, 0);
  EXPECT_EQ(tiles.get({4, 3})->landType, LandType::Clear);
  EXPECT_EQ(tiles.get({4, 4})->landType, LandType::Water);
  EXPECT_EQ(tiles.get({4, 4})->rampType, 0);
  // Four tiles are affected, but they share two numbers, hence two warnings.
  EXPECT_EQ(log.count(LogLevel::Warn), 2u) << ::testing::PrintToString(log.lines());
  EXPECT_TRUE(log.contains("Tile number 40 is not in the theater"));
  EXPECT_TRUE(log.contains("Tile number 41 has ramp type 33"));
}

TEST(MapTiles, AnUnknownTerrainTypeIsAnError) {
  TableTileFacts facts;
  facts.images[3] = {.terrainType = 2};
  const MapFile map = testMap(6, 5, {{.rx = 4, .ry = 3, .tileNum = 3}});
  // Caught by hand because the message is checked too: it must name the tile and the type.
  try {
    MapTiles tiles(map, facts, 0);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Tile (4, 3) has unknown terrain type \"2\"");
  }
}

TEST(MapTiles, LowFlatGroundBehindACliffBecomesRock) {
  TableTileFacts facts;
  // Terrain type 15 is a cliff.
  facts.images[5] = {.terrainType = 15, .height = 4};
  // A cliff at (10, 8) on height 4; one of the tiles behind it is as high as the cliff.
  const MapFile map =
      testMap(10, 10, {{.rx = 10, .ry = 8, .z = 4, .tileNum = 5}, {.rx = 10, .ry = 9, .z = 4, .tileNum = 0}});
  // The same map is built under both rule values: at 2 the low tiles behind the cliff turn to
  // rock, at 1 they keep their land type.
  for (double rule : {2.0, 1.0}) {
    MapTiles tiles(map, facts, rule);
    for (TileCoords behind :
         {TileCoords{8, 6}, TileCoords{9, 7}, TileCoords{9, 9}, TileCoords{11, 7}, TileCoords{11, 8}})
      EXPECT_EQ(tiles.get(behind)->landType == LandType::Rock, rule >= 2) << behind.rx << "," << behind.ry;
    // At (10, 9) the height is 4, the same as the cliff's, so neither rule value changes it.
    EXPECT_EQ(tiles.get({10, 9})->landType, LandType::Clear);  // not lower than the cliff
    EXPECT_EQ(tiles.get({11, 9})->landType, LandType::Clear);  // not behind it
  }
}

}  // namespace
}  // namespace veldrun::game
