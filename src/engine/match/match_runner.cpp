/*
 * Drives a match in a loop: take the hash and dump due at the boundary, queue the tick's actions,
 * run and time one turn. The loop stops at the tick limit, at the end of the match, or when the
 * turn manager refuses a turn. The game, the turn manager and the actions belong to the caller and
 * are changed in place.
 */
#include "engine/match/match_runner.h"

#include <chrono>
#include <fstream>

#include "common/error.h"
#include "engine/game/game.h"
#include "engine/match/match_report.h"

namespace veldrun::match {

namespace {

void writeDump(game::Game& game, const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / ("state-" + std::to_string(game.currentTick()) + ".json");
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << stateDump(game).dump(1) << "\n";
  if (!out) throw Error("Cannot write the state dump " + file.string());
}

// What is due at the boundary before the game's current tick.
void atBoundary(game::Game& game, const RunOptions& options, RunResult& result) {
  const int32_t tick = game.currentTick();
  // The test for above 0 also keeps the remainder from dividing by zero. With 100, ticks 0, 100
  // and 200 are hashed.
  if (options.hashEvery > 0 && tick % options.hashEvery == 0) result.hashes.push_back({tick, game.getHash()});
  if (options.dumpAt.contains(tick)) writeDump(game, options.dumpDir);
}

}  // namespace

RunResult runMatch(game::Game& game, LocalTurnManager& turns, TimedActions& actions,
                   const RunOptions& options) {
  RunResult result;
  if (!options.dumpAt.empty()) std::filesystem::create_directories(options.dumpDir);
  using Clock = std::chrono::steady_clock;
  while (result.ticksRun < options.maxTicks && game.status() != game::GameStatus::Ended) {
    atBoundary(game, options, result);
    actions.queueDue(game.currentTick(), game, turns.queue());
    // The clock starts after hashing, dumping and queueing, so only the turn itself is measured.
    const Clock::time_point begin = Clock::now();
    if (!turns.doGameTurn()) break;
    result.tickMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    ++result.ticksRun;
  }
  // The loop covers the boundary before each turn; this one covers the state after the last.
  atBoundary(game, options, result);
  result.finalHash = game.getHash();
  return result;
}

}  // namespace veldrun::match
