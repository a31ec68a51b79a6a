// Setting a skirmish up: the rules of its game mode, options and map merged
// anew, the lobby checked and its random choices drawn, the Game built and
// its world made from the map.
#pragma once

#include <memory>
#include <string>

#include "engine/game/game.h"
#include "engine/rules/content/rules_content.h"

namespace veldrun::match {

struct MatchRequest {
  // The match's identity: the generators are seeded from it.
  std::string gameId = "0";
  double timestamp = 0;
  game::LobbyOptions options;
  const MapFile* map = nullptr;  // must outlive the game
  std::string mapName = "map";
  game::TileFactsSource* tileFacts = nullptr;
};

// Throws LobbyError for a lobby that cannot be played, and Error when the
// mode, rules or map cannot make a match.
std::unique_ptr<game::Game> createMatch(const rules::RulesContent& content, rules::ContentSource& source,
                                        MatchRequest request);

}  // namespace veldrun::match
