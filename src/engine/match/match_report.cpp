/*
 * Turns a Game and the record of its run into JSON, for reports and for state dumps. playerSummary
 * is the shared base: matchReport lists it for the players that are not neutral, while stateDump
 * lays each player's full debug state over it. Winners and outcome both hang on the game's status,
 * so they mean something only once the match has ended. Json is the ordered kind, so keys print in
 * the order they are written here.
 */
#include "engine/match/match_report.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/game/game.h"

namespace veldrun::match {

// Padded to eight digits so that hashes compare as plain text: 255 gives "0x000000ff".
std::string hashText(uint32_t hash) {
  return fmt::format("0x{:08x}", hash);
}

// Counts what the player owns now and adds up the per-type kill and loss tallies. Some entries are
// fixed here, such as "power" and "drain" at 0; in a state dump a field of the same name replaces
// them.
Json playerSummary(game::Game& game, const game::Player& player) {
  Json objects = {{"buildings", 0}, {"infantry", 0}, {"vehicles", 0}, {"aircraft", 0}};
  for (const game::Techno* techno : game.getOwnedObjects(player, true)) {
    const char* kind = techno->isBuilding()   ? "buildings"
                       : techno->isInfantry() ? "infantry"
                       : techno->isVehicle()  ? "vehicles"
                                              : "aircraft";
    // The key must be one of the four set up above, since get<int> throws on the null a new key
    // would hold.
    objects[kind] = objects[kind].get<int>() + 1;
  }
  int kills = 0, losses = 0;
  for (int32_t n : player.unitsKilled) kills += n;
  for (int32_t n : player.unitsLost) losses += n;
  return {{"index", player.index()},
          {"name", player.name()},
          {"kind", player.kind},
          {"botUsed", nullptr},
          {"country", player.country() ? Json(player.country()->id) : Json(nullptr)},
          {"color", player.colorIndex},
          {"start", player.startLocation},
          {"team", player.team},
          {"credits", player.credits()},
          {"power", 0},
          {"drain", 0},
          {"defeated", player.defeated},
          {"defeatTick", player.defeatTick ? Json(*player.defeatTick) : Json(nullptr)},
          {"resigned", player.resigned},
          {"observer", player.isObserver},
          {"kills", kills},
          {"losses", losses},
          {"objects", objects},
          {"superWeapons", Json::array()}};
}

// Empty both while the match runs and when it ended with nobody standing; only the status tells
// the two apart.
std::vector<int> winners(game::Game& game) {
  std::vector<int> standing;
  if (game.status() != game::GameStatus::Ended) return standing;
  for (const game::Player* player : game.players().getCombatants()) standing.push_back(player->index());
  return standing;
}

// Tests the status first, because an empty winners list would otherwise make an unfinished match a
// "draw". Whatever stopped the run early, the answer is "timeout".
std::string outcome(game::Game& game) {
  if (game.status() != game::GameStatus::Ended) return "timeout";
  return winners(game).empty() ? "draw" : "win";
}

Json stateDump(game::Game& game) {
  const uint32_t hash = game.getHash();
  Json state = game.debugGetState();
  Json dump = {{"tick", game.currentTick()}, {"hash", hashText(hash)}};
  Json players = Json::array();
  // A reference into `state`, so "players" may be erased only after the loop below has read it.
  const Json& playerStates = state["players"]["players"];
  for (const auto& player : game.players().all()) {
    Json entry = playerSummary(game, *player);
    // The player's index is used as the position in the debug list, so both must number players
    // alike. Values from the state win over the summary's.
    for (const auto& [key, value] : playerStates[static_cast<size_t>(player->index())].items())
      entry[key] = value;
    players.push_back(entry);
  }
  dump["players"] = players;
  dump["objects"] = state["world"]["objects"];
  dump["alliances"] = state["players"]["alliances"];
  dump["triggers"] = Json::object();
  // These parts now stand at the top level of the dump; what remains of the state goes under
  // "state" without repeating them.
  state.erase("world");
  state.erase("players");
  state.erase("tick");
  dump["state"] = state;
  return dump;
}

Json matchReport(game::Game& game, const MatchIdentity& identity, const RunResult& run, uint64_t warnings) {
  // Made an array at once, so that a run without hashes reports [] and not null.
  Json hashes = Json::array();
  for (const TickHash& entry : run.hashes)
    hashes.push_back({{"tick", entry.tick}, {"hash", hashText(entry.hash)}});
  Json players = Json::array();
  for (const auto& player : game.players().all()) {
    if (!player->isNeutral) players.push_back(playerSummary(game, *player));
  }
  // Sorted on a copy: the percentile and the maximum need the order, the caller's list keeps its
  // own.
  std::vector<double> costs = run.tickMicros;
  std::sort(costs.begin(), costs.end());
  double total = 0;
  for (double cost : costs) total += cost;
  // An empty list is handled apart, since it has no last element and the mean would divide by
  // zero. For 100 ticks the p95 index is 99 * 95 / 100 = 94, the 95th smallest cost; for one tick
  // it is 0.
  const Json tickCost = costs.empty() ? Json{{"mean", 0}, {"p95", 0}, {"max", 0}}
                                      : Json{{"mean", total / static_cast<double>(costs.size())},
                                             {"p95", costs[(costs.size() - 1) * 95 / 100]},
                                             {"max", costs.back()}};
  const bool ended = game.status() == game::GameStatus::Ended;
  return {{"map", identity.map},
          {"mapTitle", identity.mapTitle},
          {"mode", identity.mode},
          {"seed", identity.seed},
          {"ticksRun", run.ticksRun},
          {"status", ended ? "ended" : "running"},
          {"outcome", outcome(game)},
          {"winners", winners(game)},
          {"endTick", game.endTick() ? Json(*game.endTick()) : Json(nullptr)},
          {"finalHash", hashText(run.finalHash)},
          {"hashes", hashes},
          {"players", players},
          {"tickCostMicros", tickCost},
          {"actionsApplied", game.diagnostics().actionsApplied},
          {"actionsRejected", game.diagnostics().actionsRejected},
          {"warnings", warnings}};
}

}  // namespace veldrun::match
