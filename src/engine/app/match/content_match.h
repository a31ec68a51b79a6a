// A skirmish on the content that is loaded: a map of its map list (by file
// name or title) or a map file, the map's theater for the terrain (clear
// ground where the content lacks it), and the match set up and filled.
#pragma once

#include <memory>
#include <string>

#include "engine/app/startup/content_start.h"
#include "engine/data/theater/art_resources.h"
#include "engine/game/game.h"
#include "engine/match/theater_tile_facts.h"

namespace veldrun::app {

struct ContentMap {
  std::unique_ptr<MapFile> map;
  std::string fileName;
  std::string title;
  int maxSlots = 0;
};

// Empty: the first map of the list. Throws Error when there is no such map.
ContentMap loadContentMap(ContentStart& content, const std::string& wanted);

class ContentMatch {
 public:
  // The options' map fields are filled from the map. Throws what setting
  // the match up throws (LobbyError for a lobby that cannot be played).
  ContentMatch(ContentStart& content, ContentMap map, game::LobbyOptions options, std::string gameId);

  game::Game& game() { return *game_; }
  const ContentMap& map() const { return map_; }

 private:
  ContentMap map_;
  ArtResources art_;
  std::unique_ptr<match::TheaterTileFacts> facts_;
  std::unique_ptr<game::Game> game_;
};

}  // namespace veldrun::app
