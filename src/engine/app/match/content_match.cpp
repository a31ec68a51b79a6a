/*
 * Finds a map and sets up a match on it. loadContentMap gives the parsed map with its name, title
 * and slot count, and ContentMatch takes it over, loads the theater's tile sets and passes map and
 * tile facts to createMatch. The request holds raw pointers to both, so ContentMatch owns them and
 * declares them before game_, which is therefore destroyed first.
 */
#include "engine/app/match/content_match.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/error.h"
#include "common/log.h"
#include "common/text.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/match/match_setup.h"

namespace veldrun::app {

ContentMap loadContentMap(ContentStart& content, const std::string& wanted) {
  ContentMap loaded;
  // The disk is tried first, so an existing file wins over a list entry of the same name. Its slot
  // count comes from the starting locations, not from a manifest.
  if (!wanted.empty() && std::filesystem::is_regular_file(wanted)) {
    std::ifstream in(wanted, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    loaded.map = std::make_unique<MapFile>(text.str());
    loaded.fileName = std::filesystem::path(wanted).filename().string();
    const IniSection* basic = loaded.map->getSection("Basic");
    loaded.title = basic ? basic->getString("Name") : "";
    loaded.maxSlots = static_cast<int>(loaded.map->startingLocations.size());
    return loaded;
  }
  const std::vector<MapManifest>& maps = content.maps().getAll();
  if (maps.empty()) throw Error("The content lists no maps");
  // The file name is tried before the titles. The loop stops assigning once a manifest is set, so
  // of several maps with an equal title the first is taken.
  const MapManifest* manifest = wanted.empty() ? &maps.front() : content.maps().getByName(wanted);
  for (const MapManifest& candidate : maps) {
    if (!manifest && text::equalsIgnoreCase(candidate.getFullMapTitle(content.strings()), wanted))
      manifest = &candidate;
  }
  if (!manifest) throw Error("No map " + wanted + " in the map list, and no such file");
  VfsMapContentSource source(content.engine().vfs(), content.engine().profile());
  loaded.map = std::make_unique<MapFile>(MapFileLoader(source).load(manifest->fileName));
  loaded.fileName = manifest->fileName;
  loaded.title = manifest->getFullMapTitle(content.strings());
  loaded.maxSlots = manifest->maxSlots;
  return loaded;
}

ContentMatch::ContentMatch(ContentStart& content, ContentMap map, game::LobbyOptions options,
                           std::string gameId)
    : map_(std::move(map)), art_(content.engine()) {
  art_.setRulesAndArtLoaded(true);
  art_.setGameResSource(true);
  // Stays null when the theater fails to load, so the match can still be set up, on clear ground.
  const TileSets* tileSets = nullptr;
  try {
    tileSets = art_.loadTheater(map_.map->theaterType).tileSets.get();
  } catch (const std::exception& e) {
    log::warn("Match", "The map's theater cannot be loaded ({}); its terrain is taken as clear ground",
              e.what());
  }
  facts_ = std::make_unique<match::TheaterTileFacts>(tileSets);
  // Read from map_, since the parameter was moved from in the initializer list. These fields must
  // be filled before options is moved into the request.
  options.mapName = map_.fileName;
  options.mapTitle = map_.title;
  options.maxSlots = map_.maxSlots;
  match::MatchRequest request;
  request.gameId = std::move(gameId);
  request.options = std::move(options);
  request.map = map_.map.get();
  request.mapName = map_.fileName;
  request.tileFacts = facts_.get();
  game_ = match::createMatch(content.rules(), content.source(), request);
}

}  // namespace veldrun::app
