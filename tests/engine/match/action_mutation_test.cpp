// Hostile actions in a running match: thousands of random and truncated
// payloads, for real and made-up players, go the whole action path (queue,
// batch and turn framing, decoding, processing). Nothing throws out of a
// tick, and the match goes exactly as one fed only the actions the decoder
// accepted.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>

#include "common/log.h"
#include "engine/game/actions/action_codec.h"
#include "engine/match/local_turn_manager.h"
#include "support/match/test_match.h"

namespace veldrun::match {
namespace {

struct Garbage {
  int32_t tick;
  game::QueuedAction action;
  bool valid;  // decodes, for a player of the match
};

std::vector<Garbage> makeGarbage(std::mt19937& random, size_t playerCount) {
  std::vector<Garbage> garbage;
  // Truncations of real payloads are near misses; random bytes are far ones.
  const std::vector<std::vector<uint8_t>> seeds = {
      {0, 3, 12, 0, 12, 0, 1},        // OrderUnits
      {1, 0, 0, 0, 2, 0, 0, 0},       // SelectUnits
      {1, 1},                         // ToggleAlliance
      {12, 0, 12, 0},                 // PingLocation
      {1, 1, 0, 0, 0, 'a', 'b', 0},   // DebugCommand
      {2, 0, 4, 0, 0, 0, 7, 1, 0}};   // UpdateQueue
  for (int i = 0; i < 4000; ++i) {
    Garbage g;
    g.tick = static_cast<int32_t>(random() % 120);
    g.action.player = static_cast<game::PlayerIndex>(random() % (playerCount + 2)) - 1;
    g.action.action.type = static_cast<uint8_t>(random() % 20);
    if (random() % 2 == 0) {
      const std::vector<uint8_t>& seed = seeds[random() % seeds.size()];
      g.action.action.payload.assign(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(random() % (seed.size() + 1)));
    } else {
      g.action.action.payload.resize(random() % 16);
      for (uint8_t& b : g.action.action.payload) b = static_cast<uint8_t>(random() % 2 ? random() % 3 : random());
    }
    // Ending the match early would only shorten the comparison.
    if (g.action.action.type == static_cast<uint8_t>(game::ActionType::ResignGame) ||
        g.action.action.type == static_cast<uint8_t>(game::ActionType::ObserveGame) ||
        g.action.action.type == static_cast<uint8_t>(game::ActionType::DropPlayer))
      g.action.action.type = static_cast<uint8_t>(game::ActionType::PingLocation);
    const bool knownPlayer = g.action.player >= 0 && static_cast<size_t>(g.action.player) < playerCount - 1;
    g.valid = knownPlayer && std::holds_alternative<game::Action>(
                                 game::decodeAction(g.action.action.type, g.action.action.payload));
    garbage.push_back(std::move(g));
  }
  return garbage;
}

TEST(ActionMutation, OnlyValidActionsChangeARunningMatch) {
  std::mt19937 random(77);
  auto hostile = testing::makeTestMatch(testing::twoPlayerOptions());
  auto clean = testing::makeTestMatch(testing::twoPlayerOptions());
  const std::vector<Garbage> garbage = makeGarbage(random, hostile->game->players().size());
  LocalTurnManager hostileTurns(*hostile->game, 1), cleanTurns(*clean->game, 1);
  LogCapture quiet;
  for (int32_t tick = 0; tick < 150; ++tick) {
    ASSERT_EQ(hostile->game->getHash(), clean->game->getHash()) << "tick " << tick;
    for (const Garbage& g : garbage) {
      if (g.tick != tick) continue;
      hostileTurns.queue().push(g.action);
      if (g.valid) cleanTurns.queue().push(g.action);
    }
    ASSERT_NO_THROW(hostileTurns.doGameTurn()) << "tick " << tick;
    ASSERT_NO_THROW(cleanTurns.doGameTurn()) << "tick " << tick;
  }
  const game::GameDiagnostics& seen = hostile->game->diagnostics();
  EXPECT_EQ(seen.actionsApplied, clean->game->diagnostics().actionsApplied);
  EXPECT_GT(seen.actionsRejected, clean->game->diagnostics().actionsRejected);
}

}  // namespace
}  // namespace veldrun::match
