// Builds the multiplayer map list of one content state: the configured list
// files first, then (on first full use) the deferred archives, the ".pkt"
// file beside every mounted archive and a scan of the loose map files.
#pragma once

#include <vector>

#include "common/ordered_map.h"
#include "engine/data/map_list/map_content_source.h"
#include "engine/data/map_list/map_list.h"
#include "engine/data/vfs/game_profile.h"

namespace veldrun {

class MapListLoader {
 public:
  MapListLoader(MapContentSource& source, const GameProfile& profile, std::vector<MapGameMode> modes)
      : source_(source), profile_(profile), modes_(std::move(modes)) {}

  // A new list from the profile's map list files, or the edition's
  // missions.pkt variant when it has none.
  MapList createBaseMapList();
  // Adds each configured list file not read yet; a missing one is skipped
  // with a warning. Throws MapListError for a malformed one.
  void loadConfiguredMapLists(MapList& list);
  // The complete list, starting from `current` (the base list if none).
  MapList populateMapList(const MapList* current = nullptr);

 private:
  std::vector<std::string> configuredListFiles() const;
  // Reads a list file from the VFS into `list` once; false when absent.
  bool addListFile(MapList& list, const std::string& name);
  void scanLooseFiles(const MapList& list, MapList& discoveries);

  MapContentSource& source_;
  const GameProfile& profile_;
  std::vector<MapGameMode> modes_;
  CaseInsensitiveSet loadedListFiles_;
};

}  // namespace veldrun
