// Running a match without a window: turn after turn as fast as possible
// until it ends or reaches the tick limit, with the sync hash and state
// dumps taken at tick boundaries (before that tick's actions) and the cost
// of every tick measured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "engine/match/local_turn_manager.h"
#include "engine/match/timed_actions.h"

namespace veldrun::match {

struct RunOptions {
  int32_t maxTicks = 54000;
  int32_t hashEvery = 0;  // 0: no hash list
  std::set<int32_t> dumpAt;
  std::filesystem::path dumpDir = ".";
};

struct TickHash {
  int32_t tick = 0;
  uint32_t hash = 0;
};

struct RunResult {
  int32_t ticksRun = 0;
  std::vector<TickHash> hashes;
  std::vector<double> tickMicros;
  uint32_t finalHash = 0;
};

// Throws Error when a state dump cannot be written.
RunResult runMatch(game::Game& game, LocalTurnManager& turns, TimedActions& actions,
                   const RunOptions& options);

}  // namespace veldrun::match
