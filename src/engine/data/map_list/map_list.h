// MapList: the multiplayer maps in display order, unique by canonical file
// name (a later entry for the same file keeps the first one's place and
// brings its own data).
#pragma once

#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/map_list/map_manifest.h"

namespace veldrun {

class MapList {
 public:
  explicit MapList(std::vector<MapGameMode> modes = {}) : modes_(std::move(modes)) {}

  // Every map section named by [MultiMaps] (keys ignored; the first value of
  // a repeated key). Throws MapListError "Invalid map list. Missing
  // [MultiMaps] section." or "... Missing [Name] section." and adds nothing then.
  void addFromIni(const IniFile& ini);
  void add(MapManifest manifest);
  // Throws MapListError when the map has no [Basic] section.
  void addFromMapFile(const VirtualFile& file);

  const std::vector<MapManifest>& getAll() const { return manifests_; }
  const MapManifest* getByName(std::string_view fileName) const;
  // By canonical file name; ties keep their order.
  void sortByName();
  MapList clone() const { return *this; }
  void mergeWith(const MapList& other);

 private:
  void collapseDuplicates();

  std::vector<MapGameMode> modes_;
  std::vector<MapManifest> manifests_;
};

}  // namespace veldrun
