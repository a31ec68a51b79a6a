// What the actions built so far do: the simulation selection, the alliance
// action, leaving play (resign, observe, drop), pings and debug labels; and
// what they refuse, with a warning, never a throw.
#include "engine/game/actions/action_processing.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/game/players/diplomacy.h"
#include "engine/game/shroud/shroud_system.h"
#include "support/game/test_game.h"

namespace veldrun::game {
namespace {

Action act(ActionType type, PlayerIndex player, ActionPayload payload = EmptyPayload{}) {
  return Action{type, player, std::move(payload)};
}

// Ids come in the order getOwnedObjects lists them. Callers index the result directly, so the
// default set-up must give the player at least as many units as they use, two in the selection
// test.
std::vector<ObjectId> unitsOf(Game& game, PlayerIndex player) {
  std::vector<ObjectId> ids;
  for (const Techno* techno : game.getOwnedObjects(game.players().getPlayerAt(player)))
    ids.push_back(techno->id());
  return ids;
}

// Adds Carol to the default players, with a start position of her own on the map. The alliance
// test needs a third side, because an alliance is refused when it would leave no enemy.
testing::TestGameSetup threePlayers() {
  testing::TestGameSetup setup;
  setup.options.humanPlayers.push_back({{3, 2, 2, -1}, "Carol"});
  setup.map.starts.push_back({14, 18});
  return setup;
}

TEST(ActionProcessing, SelectionTakesOnlyTheActorsOwnUnits) {
  auto test = testing::makeTestGame();
  Game& game = **test;
  const std::vector<ObjectId> mine = unitsOf(game, 0), theirs = unitsOf(game, 1);
  LogCapture log;
  // The list mixes two own units, one of the other player's and an id that no object has. The bad
  // ids are dropped one by one and the rest keep their order; the action as a whole is not
  // refused.
  processAction(game,
                act(ActionType::SelectUnits, 0, SelectUnitsPayload{{mine[0], theirs[0], 9999, mine[1]}}));
  EXPECT_EQ(game.players().getPlayerAt(0).selection, (std::vector<ObjectId>{mine[0], mine[1]}));
  EXPECT_TRUE(log.contains("Ignored the selection of unknown object"));
  // A selection replaces the previous one, so an empty list clears it.
  processAction(game, act(ActionType::SelectUnits, 0, SelectUnitsPayload{}));
  EXPECT_TRUE(game.players().getPlayerAt(0).selection.empty());
}

TEST(ActionProcessing, TheAllianceActionRequestsAcceptsAndBreaks) {
  auto test = testing::makeTestGame(threePlayers());
  Game& game = **test;
  AllianceTable& table = game.alliances();
  // Goes through processAction and not straight to the table, so that the checks on who may ally
  // with whom are part of the test.
  auto toggle = [&](PlayerIndex from, uint8_t to, bool on) {
    processAction(game, act(ActionType::ToggleAlliance, from, ToggleAlliancePayload{to, on}));
  };
  toggle(0, 1, true);  // Alice asks Bob
  ASSERT_NE(table.find(0, 1), nullptr);
  EXPECT_EQ(table.find(0, 1)->status, AllianceStatus::Requested);
  toggle(1, 0, true);  // Bob accepts: Carol stays hostile to both
  EXPECT_TRUE(table.areAllied(0, 1));
  toggle(2, 0, true);  // Carol may ally with nobody: no enemy would be left
  EXPECT_EQ(table.find(0, 2), nullptr);
  // One side is enough to break an alliance. The entry is removed altogether and does not fall
  // back to Requested.
  toggle(0, 1, false);  // broken
  EXPECT_FALSE(table.areAllied(0, 1));
  EXPECT_EQ(table.find(0, 1), nullptr);
  LogCapture log;
  toggle(0, 7, true);
  EXPECT_TRUE(log.contains("Ignored an alliance with unknown player 7"));
  // The count covers the whole test, so Carol's refused request and the unknown player are not
  // both counted as rejected actions.
  EXPECT_EQ(game.diagnostics().actionsRejected, 1u);
}

TEST(ActionProcessing, LeavingPlay) {
  // The flags expected on the player right after the action, before any game update has run.
  struct Case {
    ActionType type;
    bool resigned, defeated, observer, dropped;
  };
  const Case cases[] = {
      {ActionType::ResignGame, true, false, false, false},  // defeat follows at the next end check
      {ActionType::ObserveGame, true, true, true, false},
      {ActionType::DropPlayer, false, false, false, true},
  };
  for (const Case& c : cases) {
    // Each case gets a new match, since a player who has left would carry flags and lost objects
    // into the next one.
    auto test = testing::makeTestGame();
    Game& game = **test;
    processAction(game, act(c.type, 1));
    const Player& bob = game.players().getPlayerAt(1);
    // The objects must be gone as soon as the action is processed, whichever way the player
    // leaves.
    EXPECT_TRUE(game.getOwnedObjects(bob, true).empty()) << actionTypeName(c.type);
    EXPECT_EQ(bob.resigned, c.resigned) << actionTypeName(c.type);
    EXPECT_EQ(bob.defeated, c.defeated) << actionTypeName(c.type);
    EXPECT_EQ(bob.isObserver, c.observer) << actionTypeName(c.type);
    EXPECT_EQ(bob.dropped, c.dropped) << actionTypeName(c.type);
    // Only an observer is given the whole map: a tile is checked to be free of shroud, and the
    // radar is on.
    if (c.observer) {
      const MapShroud& shroud = *game.findSystem<ShroudSystem>()->shroudOf(1);
      EXPECT_FALSE(shroud.isShrouded(*game.map().tiles.get({16, 2})));
      EXPECT_TRUE(bob.radarEnabled);
    }
  }
}

TEST(ActionProcessing, PingsDebugLabelsAndUnknownPlayers) {
  auto test = testing::makeTestGame();
  Game& game = **test;
  std::vector<TileCoords> pinged;
  EventSubscription pings =
      game.events().on<PingLocationEvent>([&](const PingLocationEvent& e) { pinged.push_back(e.tile); });
  LogCapture log;
  processAction(game, act(ActionType::PingLocation, 0, PingLocationPayload{{12, 12}}));
  // Off the map, so no event is raised and the list below keeps its single tile.
  processAction(game, act(ActionType::PingLocation, 0, PingLocationPayload{{900, 2}}));
  EXPECT_EQ(pinged, (std::vector<TileCoords>{{12, 12}}));
  EXPECT_TRUE(log.contains("Tile 900,2 doesn't exist"));
  const ObjectId unit = unitsOf(game, 0)[0];
  processAction(game, act(ActionType::DebugCommand, 0,
                          DebugCommandPayload{DebugCommandKind::SetUnitDebugText, unit, "x"}));
  EXPECT_EQ(game.debugLabels.objects.at(unit), "x");
  // Taken after the label is set, so the comparison below covers the three refused actions that
  // follow.
  const uint32_t hash = game.getHash();
  processAction(game, act(ActionType::ResignGame, 5));
  // The civilian player has a valid index but may not act, a different refusal from the unknown
  // player 5 above.
  processAction(game, act(ActionType::ResignGame, game.players().getCivilian()->index()));
  processAction(game, act(ActionType::OrderUnits, 0, OrderUnitsPayload{}));
  EXPECT_EQ(game.getHash(), hash);  // labels are not state; the rest was refused
  EXPECT_TRUE(log.contains("Ignored ResignGame from unknown player 5"));
  EXPECT_TRUE(log.contains("OrderUnits actions are not processed yet"));
  // Applied are the first ping and the label. Rejected are the ping off the map, the two
  // resignations and the order.
  EXPECT_EQ(game.diagnostics().actionsApplied, 2u);
  EXPECT_EQ(game.diagnostics().actionsRejected, 4u);
}

}  // namespace
}  // namespace veldrun::game
