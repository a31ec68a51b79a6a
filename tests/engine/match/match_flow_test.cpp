// Matches from start to end: the same set-up and actions give the same hash
// at every tick; a resignation ends a duel at the next end check; idle
// humans run into the stalemate; the turn manager keeps to the batch limits.
#include <gtest/gtest.h>

#include "engine/game/game_speed.h"
#include "engine/match/local_turn_manager.h"
#include "engine/match/match_report.h"
#include "engine/match/match_runner.h"
#include "support/match/test_match.h"

namespace veldrun::match {
namespace {

// Runs whole matches through LocalTurnManager and checks their hashes, endings, batching and
// pacing. Actions come as JSON that TimedActions puts into the turn manager's queue at their tick,
// or are pushed straight into that queue; doGameTurn then applies them. The hash test drives this
// loop by hand so that it can compare two matches between turns, while the ending tests leave it
// to runMatch.
game::LobbyOptions duel() { return testing::twoPlayerOptions(); }

TimedActions actionsOf(const std::string& json) { return TimedActions::fromJson(nlohmann::json::parse(json)); }

// Six entries name their action and are resolved against the match; the one at tick 6 gives a raw
// type and payload bytes instead, so both ways of writing an action are covered.
const char* kBusyActions = R"([
  {"tick": 1, "player": 0, "action": "SelectUnits", "all": true},
  {"tick": 2, "player": 1, "action": "SelectUnits", "types": ["HTNK"]},
  {"tick": 3, "player": 0, "action": "PingLocation", "tile": [12, 12]},
  {"tick": 4, "player": 1, "action": "ToggleAlliance", "other": 0, "on": true},
  {"tick": 5, "player": 0, "action": "OrderUnits", "order": "Move", "tile": [13, 13]},
  {"tick": 6, "player": 1, "type": 8, "hex": "0100000002000000"},
  {"tick": 7, "player": 0, "action": "DebugCommand", "text": "hello"}
])";

TEST(MatchFlow, TheSameMatchGivesTheSameHashAtEveryTick) {
  auto first = testing::makeTestMatch(duel());
  auto second = testing::makeTestMatch(duel());
  LocalTurnManager turnsA(*first->game, 4), turnsB(*second->game, 4);
  TimedActions actionsA = actionsOf(kBusyActions), actionsB = actionsOf(kBusyActions);
  for (int tick = 0; tick < 200; ++tick) {
    // Compared before the turn runs, so a failure names the first tick whose starting state
    // differs: the cause lies in the turn before it.
    ASSERT_EQ(first->game->getHash(), second->game->getHash()) << "tick " << tick;
    // Queued before the turn, because the turn takes its actions from this queue. Each match has
    // its own list and its own queue, so neither can use up the other's actions.
    actionsA.queueDue(first->game->currentTick(), *first->game, turnsA.queue());
    actionsB.queueDue(second->game->currentTick(), *second->game, turnsB.queue());
    turnsA.doGameTurn();
    turnsB.doGameTurn();
  }
  // Equal hashes would prove little if every action had been turned away.
  EXPECT_GT(first->game->diagnostics().actionsApplied, 0u);
  // Another seed: another match.
  auto other = testing::makeTestMatch(duel(), {}, "6");
  EXPECT_NE(other->game->getHash(), testing::makeTestMatch(duel())->game->getHash());
}

TEST(MatchFlow, AResignationEndsADuelAtTheNextEndCheck) {
  auto test = testing::makeTestMatch(duel());
  game::Game& game = *test->game;
  LocalTurnManager turns(game, 1);
  TimedActions actions = actionsOf(R"([{"tick": 20, "player": 1, "action": "ResignGame"}])");
  RunOptions options;
  // A cap well past the expected end, so a match that never ends stops here and fails the check
  // below instead of running on.
  options.maxTicks = 200;
  const RunResult run = runMatch(game, turns, actions, options);
  // End checks run once per second of game time: the first after the resignation ends it.
  ASSERT_TRUE(game.endTick());
  EXPECT_GT(*game.endTick(), 20);
  EXPECT_LE(*game.endTick(), 20 + 16);
  // Ticks count from 0 and the end tick itself is run, so a match that ends at tick 30 has run 31
  // ticks.
  EXPECT_EQ(run.ticksRun, *game.endTick() + 1);
  EXPECT_EQ(winners(game), std::vector<int>{0});
  EXPECT_EQ(outcome(game), "win");
  const game::Player& bob = game.players().getPlayerAt(1);
  EXPECT_TRUE(bob.resigned);
  EXPECT_TRUE(bob.defeated);
  EXPECT_EQ(bob.defeatTick, game.endTick());
  EXPECT_TRUE(game.getOwnedObjects(bob, true).empty());
}

TEST(MatchFlow, IdleHumansRunIntoTheStalemate) {
  auto test = testing::makeTestMatch(duel());
  game::Game& game = *test->game;
  std::vector<int32_t> warnedAt;
  game::EventSubscription stale = game.events().on<game::StalemateDetectEvent>(
      [&](const game::StalemateDetectEvent&) { warnedAt.push_back(game.currentTick()); });
  LocalTurnManager turns(game, 4);
  TimedActions none;
  RunOptions options;
  // Must exceed the latest end allowed below, 8999 + 9000 + 15 = 18014, or the run would stop
  // before the draw.
  options.maxTicks = 20000;
  runMatch(game, turns, none, options);
  // Tick 8999 is the 9000th tick, counted from 0. The list must hold exactly one entry, so a
  // repeated warning fails too.
  EXPECT_EQ(warnedAt, std::vector<int32_t>{8999});
  ASSERT_EQ(game.status(), game::GameStatus::Ended);
  EXPECT_EQ(outcome(game), "draw");
  for (const game::Player* player : game.players().getNonNeutral()) EXPECT_TRUE(player->defeated);
  // A second wait of 9000 ticks follows the warning, and the 15 extra ticks below leave room for
  // the next end check.
  EXPECT_GE(*game.endTick(), 8999 + 9000);
  EXPECT_LE(*game.endTick(), 8999 + 9000 + 15);
}

TEST(MatchFlow, ABatchTakesWhatFitsAndTheRestWaitsForTheNextTurn) {
  auto test = testing::makeTestMatch(duel());
  game::Game& game = *test->game;
  LocalTurnManager turns(game, 1);
  // Each player has a batch of their own, so player 0's 300 small actions do not crowd out player
  // 1's texts. A batch holds at most 255 actions.
  for (int i = 0; i < 300; ++i) turns.queue().push(game::Action{game::ActionType::SelectUnits, 0, game::SelectUnitsPayload{}});
  // Big texts: two fit one batch's 65,535 bytes.
  for (int i = 0; i < 3; ++i)
    turns.queue().push(game::Action{game::ActionType::DebugCommand, 1,
                                    game::DebugCommandPayload{game::DebugCommandKind::SetGlobalDebugText, 0,
                                                              std::string(30000, 'x')}});
  turns.doGameTurn();
  // Two texts of 30,000 bytes fit and a third would pass 65,535, so one waits along with 45
  // selections. The counter adds up over the match, hence 300 + 3 after the next turn.
  EXPECT_EQ(game.diagnostics().actionsApplied, 255u + 2u);
  turns.doGameTurn();
  EXPECT_EQ(game.diagnostics().actionsApplied, 300u + 3u);
  EXPECT_TRUE(turns.queue().empty());
}

TEST(MatchFlow, TurnsArePacedAtTheSpeedInForce) {
  auto test = testing::makeTestMatch(duel());
  LocalTurnManager turns(*test->game, speedFactorForSetting(2));  // 15 turns a second
  EXPECT_DOUBLE_EQ(turns.getTurnMillis(), 1000.0 / 15);
  // The first call only sets the starting time. At 66.7 ms a turn, 200 ms then makes three turns
  // due, and the 10 ms after that makes none.
  EXPECT_EQ(turns.runDueTurns(0), 0);
  EXPECT_EQ(turns.runDueTurns(200), 3);
  EXPECT_EQ(turns.runDueTurns(210), 0);
  turns.setDesiredSpeed(speedFactorForSetting(6));
  turns.doGameTurn();  // the new speed takes effect at the end of this turn
  EXPECT_DOUBLE_EQ(turns.getTurnMillis(), 1000.0 / 60);
  // Counted from the last paced turn at 200, the 100 ms would make six turns due at 16.7 ms each.
  // The count starts at 300 instead, so 340 brings two.
  EXPECT_EQ(turns.runDueTurns(300), 0);  // the pacing starts again, without a burst
  EXPECT_EQ(turns.runDueTurns(340), 2);
}

}  // namespace
}  // namespace veldrun::match
