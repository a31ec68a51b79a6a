// Starting units: the base unit on the start, a budget spent vehicles first,
// and the limits: free types never start, nothing eligible means nothing,
// the count is capped, and a unit with no room is left out with a warning.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/game/world/starting_units.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

std::vector<std::string> ownedNames(Game& game, const Player& player) {
  std::vector<std::string> names;
  for (const Techno* techno : game.getOwnedObjects(player)) names.push_back(techno->name());
  return names;
}

TEST(StartingUnits, TheBaseUnitStandsOnTheStartAndTheRestAroundIt) {
  auto test = testing::makeTestGame();
  Game& game = **test;
  const Player& alice = game.players().getPlayerAt(0);
  // The budget is 3 × the mean cost of the seven eligible types; a harvester
  // and a tank use it up before any infantry.
  EXPECT_EQ(ownedNames(game, alice), (std::vector<std::string>{"AMCV", "HARV", "MTNK"}));
  const std::vector<Techno*> units = game.getOwnedObjects(alice);
  EXPECT_EQ(units[0]->tile(), (TileCoords{10, 10}));
  EXPECT_EQ(units[1]->tile(), (TileCoords{14, 10}));  // the compass finder's first cluster tile
  EXPECT_EQ(units[2]->tile(), (TileCoords{14, 14}));
  EXPECT_EQ(alice.startLocationPoint, (TileCoords{10, 10}));
  EXPECT_EQ(ownedNames(game, game.players().getPlayerAt(1)).front(), "SMCV");
}

TEST(StartingUnits, BudgetAndItsLimits) {
  struct Case {
    const char* what;
    std::string rules;
    double unitCount;
    int mapSide;
    std::vector<std::string> alice;
    size_t minimum = 0;  // when only a count is checked
    bool warns = false;
  };
  const std::vector<Case> cases = {
      {"free types never start",
       "[HARV]\nCost=0\n[MTNK]\nCost=-5\n",
       3,
       16,
       {"AMCV", "E1", "E1", "E1", "ENGINEER", "ENGINEER"}},
      {"nothing eligible, nothing but the base unit",
       "[HARV]\nAllowedToStartInMultiplayer=no\n[MTNK]\nAllowedToStartInMultiplayer=no\n[HTNK]\n"
       "AllowedToStartInMultiplayer=no\n[E1]\nAllowedToStartInMultiplayer=no\n[E2]\n"
       "AllowedToStartInMultiplayer=no\n[ENGINEER]\nAllowedToStartInMultiplayer=no\n[DOG]\n"
       "AllowedToStartInMultiplayer=no\n",
       10,
       16,
       {"AMCV"}},
      {"the count is capped", "", 1e6, 40, {}, kMaxStartingUnits + 1},
      {"no room: the rest is left out", "", 60, 6, {}, 2, true},
  };
  for (const Case& c : cases) {
    testing::TestGameSetup setup;
    setup.options.unitCount = c.unitCount;
    setup.extraRules = c.rules;
    setup.map.width = setup.map.height = c.mapSide;
    setup.map.starts = {{c.mapSide / 2 + 2, c.mapSide / 2 + 2}, {c.mapSide / 2 + 4, c.mapSide / 2 + 1}};
    LogCapture log;
    auto test = testing::makeTestGame(setup);
    const std::vector<std::string> alice = ownedNames(**test, test->game->players().getPlayerAt(0));
    if (!c.alice.empty()) {
      EXPECT_EQ(alice, c.alice) << c.what;
    }
    if (c.minimum > 0 && !c.warns) {
      EXPECT_EQ(alice.size(), c.minimum) << c.what;
    }
    if (c.warns) {
      EXPECT_GE(alice.size(), c.minimum) << c.what;
      EXPECT_TRUE(log.contains("No room for the starting units of Bob")) << c.what;
    }
  }
}

}  // namespace
}  // namespace veldrun::game
