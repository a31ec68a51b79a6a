// What a headless match reports: the players as the command line shows
// them, the outcome, and the state dump (every field of the sync hash, the
// players and objects by index and id, numbers in their shortest exact text).
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/match/match_runner.h"

namespace veldrun::game {
class Game;
class Player;
}  // namespace veldrun::game

namespace veldrun::match {

using Json = nlohmann::ordered_json;

// "0x1234abcd".
std::string hashText(uint32_t hash);
Json playerSummary(game::Game& game, const game::Player& player);
// The combatants left standing when the match ended.
std::vector<int> winners(game::Game& game);
// "win", "draw" or "timeout".
std::string outcome(game::Game& game);
Json stateDump(game::Game& game);

struct MatchIdentity {
  std::string map;
  std::string mapTitle;
  std::string mode;
  int64_t seed = 0;
};

// The `match --json` result.
Json matchReport(game::Game& game, const MatchIdentity& identity, const RunResult& run, uint64_t warnings);

}  // namespace veldrun::match
