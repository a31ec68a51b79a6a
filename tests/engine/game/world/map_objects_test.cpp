// The map's own objects: what is placed and how (owner, health, direction,
// sub-cell, rubble), and what is skipped with a warning instead of stopping
// the match.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/game/world/health_trait.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

// Builds small games from map sections, overlays and tiles, then checks what stands on which tile
// and what was logged. Tests about listed objects go through a helper that returns the game
// together with the warnings logged while it was built. The overlay and bridge tests fill in the
// setup themselves, and the bridge test also delays initialisation so that it can register art
// first. Placement is read back through the map's tile occupation, so the expected tiles are the
// ones an object really covers.
struct MapWorld {
  std::unique_ptr<testing::TestGame> test;
  std::vector<std::string> warnings;
};

// A world with only the neutral player, from the map sections given.
MapWorld worldWith(const std::function<void(IniFile&)>& sections, std::string extraRules = {}) {
  testing::TestGameSetup setup;
  setup.options.humanPlayers.clear();
  setup.map.edit = sections;
  setup.extraRules = std::move(extraRules);
  // The capture has to start before the game is made, because the map's objects are placed, and
  // their warnings logged, while it is being built.
  LogCapture log;
  MapWorld world{testing::makeTestGame(setup), {}};
  // Copied out here since the capture ends with this function.
  world.warnings = log.lines(LogLevel::Warn);
  return world;
}

// The coordinates must lie on the map: the tile lookup gives null elsewhere, and its result is
// dereferenced directly.
const std::vector<GameObject*>& objectsOn(Game& game, TileCoords at) {
  return game.map().tileOccupation.getObjectsOnTile(*game.map().tiles.get(at));
}

// Matches any part of a line, so a test can quote just the piece of a warning that matters to it.
bool warned(const MapWorld& world, std::string_view text) {
  for (const std::string& line : world.warnings) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(MapObjects, TechnosTakeTheirOwnerHealthDirectionAndSubCell) {
  MapWorld world = worldWith([](IniFile& ini) {
    // The fields start with owner, type, health out of 256, rx, ry and direction out of 256.
    ini.getOrCreateSection("Units").set("0", "Neutral,MTNK,512,10,12,64,Guard,None,0,-1,0,-1,0,0");
    // Infantry has its sub-cell, here 3, straight after the coordinates. Health 128 of 256 becomes
    // 50 percent.
    ini.getOrCreateSection("Infantry").set("0", "Special,E1,128,11,12,3,Guard,0,None,0,-1,0,0,0");
    ini.getOrCreateSection("Structures")
        .set("0", "Neutral,GAPOWR,256,14,14,0,None,0,0,0,0,0,None,None,None,0");
  });
  Game& game = **world.test;
  Player& neutral = *game.players().getCivilian();
  // Stops the test unless exactly one object is there, since the next line indexes the list and
  // casts without a check.
  ASSERT_EQ(objectsOn(game, {10, 12}).size(), 1u);
  const auto& tank = static_cast<const Vehicle&>(*objectsOn(game, {10, 12})[0]);
  EXPECT_EQ(tank.owner, neutral.index());
  EXPECT_EQ(tank.health()->healthPercent(), 100);  // 512/256 is clamped
  // 64 / 256 of a turn is 90 degrees, and 360 − 90 = 270.
  EXPECT_EQ(tank.direction, 270);                  // 64 of 256, turned the other way
  const auto& soldier = static_cast<const Infantry&>(*objectsOn(game, {11, 12})[0]);
  EXPECT_EQ(soldier.owner, neutral.index());  // a civilian house stands for the neutral player
  EXPECT_EQ(soldier.position.subCell(), 3);
  EXPECT_DOUBLE_EQ(soldier.health()->healthPercent(), 50);
  // Listed at (14, 14), the plant also covers (15, 15), which is its centre tile as well.
  const auto& plant = static_cast<const Building&>(*objectsOn(game, {15, 15})[0]);
  EXPECT_FALSE(plant.poweredOn);
  EXPECT_EQ(plant.centerTile, (TileCoords{15, 15}));
  // Neither the clamped health nor the replaced owner counts as a problem worth a warning.
  EXPECT_TRUE(world.warnings.empty()) << ::testing::PrintToString(world.warnings);
}

TEST(MapObjects, WhatCannotBePlacedIsSkippedWithAWarning) {
  MapWorld world = worldWith([](IniFile& ini) {
    // Each unit below has one thing wrong and its own tile, so the checks can tell the cases
    // apart.
    ini.getOrCreateSection("Units").set("0", "Neutral,NOSUCHTANK,256,10,12,0,Guard,None,0,-1,0,-1,0,0");
    ini.getSection("Units")->set("1", "Neutral,MTNK,256,300,300,0,Guard,None,0,-1,0,-1,0,0");
    ini.getSection("Units")->set("2", "Nobody,MTNK,256,12,12,0,Guard,None,0,-1,0,-1,0,0");
    // Health 0 on a unit means it is not placed at all, unlike a building that leaves rubble.
    ini.getSection("Units")->set("3", "Neutral,MTNK,0,13,12,0,Guard,None,0,-1,0,-1,0,0");
    // Differs from a plain entry by the 1 among the later fields, which puts the unit on a bridge.
    ini.getSection("Units")->set("4", "Neutral,MTNK,256,14,12,0,Guard,None,0,-1,1,-1,0,0");
    ini.getOrCreateSection("Terrain").set("12013", "NOSUCHTREE");
  });
  Game& game = **world.test;
  EXPECT_TRUE(warned(world, "Map object 'NOSUCHTANK' has no rules section. Skipping."));
  EXPECT_TRUE(warned(world, "Map object 'NOSUCHTREE' has no rules section. Skipping."));
  EXPECT_TRUE(warned(world, "Invalid map object location (300,300)"));
  EXPECT_TRUE(warned(world, "Invalid owner \"Nobody\" for map object"));
  EXPECT_TRUE(warned(world, "Cannot place unit \"MTNK\" on a bridge because no bridge was found at 14, 12"));
  EXPECT_TRUE(objectsOn(game, {12, 12}).empty());
  EXPECT_TRUE(objectsOn(game, {13, 12}).empty());  // no health left
  // The missing bridge costs the unit only its bridge flag: it is still placed, on the ground.
  ASSERT_EQ(objectsOn(game, {14, 12}).size(), 1u);
  EXPECT_FALSE(static_cast<const Unit*>(objectsOn(game, {14, 12})[0])->onBridge);
}

TEST(MapObjects, ABuildingListedWithoutHealthStartsAsRubble) {
  MapWorld world = worldWith(
      [](IniFile& ini) {
        // The third field, health, is 0. Together with LeaveRubble in the extra rules this gives
        // rubble instead of an empty site.
        ini.getOrCreateSection("Structures")
            .set("0", "Neutral,GAPOWR,0,14,14,0,None,0,0,1,0,0,None,None,None,0");
      },
      "[GAPOWR]\nLeaveRubble=yes\n");
  Game& game = **world.test;
  ASSERT_EQ(objectsOn(game, {14, 14}).size(), 1u);
  const GameObject& rubble = *objectsOn(game, {14, 14})[0];
  // Rubble is a state of its own: destroyed and in the world, yet not spawned. Code that tests
  // only one of these flags will misjudge it.
  EXPECT_TRUE(rubble.isDestroyed);
  EXPECT_TRUE(rubble.inWorld);
  EXPECT_FALSE(rubble.isSpawned);
}

TEST(MapObjects, OccupantsGiveTilesTheirLandType) {
  testing::TestGameSetup setup;
  setup.options.humanPlayers.clear();
  setup.map.overlays = {{.id = 0, .value = 0, .rx = 12, .ry = 12}};
  setup.map.tiles = {{.rx = 14, .ry = 12, .tileNum = 7}};
  // Tile number 7 gets terrain type 7, which is rock; the tile at (14, 12) uses it.
  setup.images = [](testing::TableTileFacts& facts) { facts.images[7] = {.terrainType = 7}; };
  auto test = testing::makeTestGame(setup);
  Game& game = **test;
  EXPECT_EQ(game.map().tiles.get({12, 12})->landType, LandType::Wall);
  EXPECT_EQ(game.map().tiles.get({14, 12})->landType, LandType::Rock);
  // Rock stays rock whatever covers it.
  auto& wall = static_cast<Overlay&>(game.createObject(ObjectType::Overlay, "GAWALL"));
  game.spawnObject(wall, {14, 12});
  EXPECT_EQ(game.map().tiles.get({14, 12})->landType, LandType::Rock);
  // With the wall gone the tile falls back to the land type of its own terrain.
  game.unspawnObject(*objectsOn(game, {12, 12})[0]);
  EXPECT_EQ(game.map().tiles.get({12, 12})->landType, LandType::Clear);
}

TEST(MapObjects, HighBridgePiecesStandOnTheirDeckOrAreSkippedAtTheEdge) {
  // Left uninitialised so that the art can be registered before the overlays are placed.
  testing::TestGameSetup setup =
      testing::uninitialised("[OverlayTypes]\n2=BRIDGE1\n[BRIDGE1]\nStrength=100\n");
  setup.options.humanPlayers.clear();
  // (9, 8) lies on the map's top edge: the tile behind it is off the map.
  setup.map.overlays = {{.id = 2, .value = 0, .rx = 12, .ry = 12}, {.id = 2, .value = 0, .rx = 9, .ry = 8}};
  auto test = testing::makeTestGame(setup);
  Game& game = **test;
  // Must come before init, which places the bridge pieces.
  game.art().registerDefaultedArt("BRIDGE1", rules::ObjectType::Overlay);
  LogCapture log;
  game.init();
  // The piece is listed at (12, 12) but stands one tile behind it, at ry 11.
  ASSERT_EQ(objectsOn(game, {12, 11}).size(), 1u);
  const auto& bridge = static_cast<const Overlay&>(*objectsOn(game, {12, 11})[0]);
  EXPECT_TRUE(bridge.isHighBridge());
  EXPECT_EQ(bridge.tileElevation(), 4);
  // The deck spans three tiles along ry, centred on the listed one; (12, 14) is already outside it
  // and has no bridge land type.
  for (int ry : {11, 12, 13})
    EXPECT_EQ(game.map().tiles.get({12, ry})->onBridgeLandType, LandType::Road) << ry;
  EXPECT_FALSE(game.map().tiles.get({12, 14})->onBridgeLandType);
  EXPECT_TRUE(objectsOn(game, {9, 8}).empty());
  EXPECT_TRUE(log.contains("Bridge piece at (9,8) has no tile behind it at the map's edge. Skipping."));
}

}  // namespace
}  // namespace veldrun::game
