// The cost of a tick: an eight-player match on the demo's largest map with
// 2,000 idle units placed by a scenario, and the sync hash of that state
// (printed as a ratio to the tick: the hash's share when it is taken every tick).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/log.h"
#include "common/worker_pool.h"
#include "engine/app/match/content_match.h"
#include "engine/game/game_speed.h"
#include "engine/game/players/country_access.h"
#include "engine/match/local_turn_manager.h"
#include "engine/match/scenario.h"
#include "shell/startup_housekeeping.h"

namespace {

using namespace veldrun;

constexpr int kIdleUnits = 2000;

// Every idle unit on its own free tile, each player's in turn.
nlohmann::json idleUnits(game::Game& game) {
  // Holds one entry per combatant: the first vehicle type, in rules order, that has rules, may be
  // owned by the player's country and is not naval. A combatant with no such type gets no entry
  // and so no units.
  std::vector<std::pair<int, std::string>> owners;
  for (const game::Player* player : game.players().getCombatants()) {
    for (const std::string& name : game.rules().vehicleTypes.names()) {
      const auto* type = game.rules().vehicleRules.find(name);
      if (type && game::countryMayOwn(**type, *player->country()) && !(*type)->naval) {
        owners.push_back({player->index(), name});
        break;
      }
    }
  }
  nlohmann::json objects = nlohmann::json::array();
  for (const game::Tile& tile : game.map().tiles.all()) {
    // The walk ends at 2,000 objects, or earlier if the map runs out of suitable tiles.
    if (objects.size() == kIdleUnits) break;
    if (!game.map().mapBounds.isWithinBounds(tile) || !game.map().tileOccupation.isEmpty(tile)) continue;
    if (tile.landType != game::LandType::Clear) continue;
    // The number of objects placed so far picks the owner, so skipped tiles cost nobody a turn.
    // With eight owners, objects 0, 8 and 16 go to the first one.
    const auto& [owner, type] = owners[objects.size() % owners.size()];
    objects.push_back({{"owner", owner}, {"type", type}, {"tile", {tile.rx, tile.ry}}});
  }
  return {{"objects", objects}};
}

struct BigMatch {
  std::filesystem::path dataDir;
  std::unique_ptr<shell::AppDataLock> lock;
  std::unique_ptr<app::ContentStart> content;
  std::unique_ptr<app::ContentMatch> match;
  std::unique_ptr<match::LocalTurnManager> turns;

  BigMatch() {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/veldrun-bench-XXXXXX";
    dataDir = mkdtemp(pattern);
    Logger::instance().setThreshold(LogLevel::Error);
    shell::AppData appData(dataDir.string());
    lock = std::make_unique<shell::AppDataLock>(shell::runStartupHousekeeping(appData));
    content = app::ContentStart::run(appData, WorkerPool::shared());
    game::LobbyOptions options;
    for (int slot = 0; slot < 8; ++slot) options.aiPlayers.emplace_back(game::AiSlot{});
    match = std::make_unique<app::ContentMatch>(*content, app::loadContentMap(*content, "highland.map"),
                                                options, "1");
    game::Game& game = match->game();
    // The units are chosen from the live game, because idleUnits needs its players, rules and
    // occupied tiles, and they are placed before start().
    match::applyScenario(game, idleUnits(game));
    game.start();
    turns = std::make_unique<match::LocalTurnManager>(game, speedFactorForSetting(6));
  }
  ~BigMatch() {
    // Teardown runs against the order of construction: the turn manager was given the game, and
    // the match was given the content. The folder goes last, once the lock on it is released.
    turns.reset();
    match.reset();
    content.reset();
    lock.reset();
    std::filesystem::remove_all(dataDir);
  }
};

// Built on first use and shared by both benchmarks, so the setup is paid once and each one sees
// the state the other left behind.
BigMatch& bigMatch() {
  static BigMatch instance;
  return instance;
}

// Every iteration advances the same match by one turn and nothing resets it, so later iterations
// time later game states.
void MatchHash_Baseline(benchmark::State& state) {
  BigMatch& big = bigMatch();
  for (auto _ : state) big.turns->doGameTurn();
  state.counters["objects"] = static_cast<double>(big.match->game().objects().world().size());
}
BENCHMARK(MatchHash_Baseline)->Unit(benchmark::kMicrosecond);

// Hashes the shared match without calling doGameTurn, so all iterations of a run work on the same
// tick.
void MatchHash(benchmark::State& state) {
  BigMatch& big = bigMatch();
  for (auto _ : state) benchmark::DoNotOptimize(big.match->game().getHash());
}
BENCHMARK(MatchHash)->Unit(benchmark::kMicrosecond);

}  // namespace
