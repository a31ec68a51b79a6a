/*
 * Keeps a vector of manifests in which no two entries share a canonical file name. Methods that
 * insert append first and then run collapseDuplicates, so a lookup can stop at its first match.
 * Sorting only reorders the entries and cannot break that uniqueness.
 */
#include "engine/data/map_list/map_list.h"

#include <algorithm>

#include "engine/data/vfs/game_path.h"

namespace veldrun {

void MapList::addFromIni(const IniFile& ini) {
  const IniSection* multiMaps = ini.getSection("MultiMaps");
  if (!multiMaps) throw MapListError("Invalid map list. Missing [MultiMaps] section.");
  // Collected apart from manifests_, so a throw on a later section leaves the list as it was.
  std::vector<MapManifest> added;
  for (const auto& [key, value] : multiMaps->entries()) {
    const std::string* name = std::get_if<std::string>(&value);
    if (!name) continue;
    const IniSection* section = ini.getSection(*name);
    if (!section) throw MapListError("Invalid map list. Missing [" + *name + "] section.");
    added.push_back(MapManifest::fromIni(*section, modes_));
  }
  manifests_.insert(manifests_.end(), added.begin(), added.end());
  collapseDuplicates();
}

void MapList::add(MapManifest manifest) {
  manifests_.push_back(std::move(manifest));
  collapseDuplicates();
}

void MapList::addFromMapFile(const VirtualFile& file) {
  add(MapManifest::fromMapFile(file, modes_));
}

const MapManifest* MapList::getByName(std::string_view fileName) const {
  // A name that has no canonical key counts as not found instead of raising an error.
  std::optional<std::string> key = tryCanonicalGameKey(fileName);
  if (!key) return nullptr;
  for (const MapManifest& manifest : manifests_) {
    if (canonicalGameKey(manifest.fileName) == *key) return &manifest;
  }
  return nullptr;
}

void MapList::sortByName() {
  std::stable_sort(manifests_.begin(), manifests_.end(), [](const MapManifest& a, const MapManifest& b) {
    return canonicalGameKey(a.fileName) < canonicalGameKey(b.fileName);
  });
}

void MapList::mergeWith(const MapList& other) {
  manifests_.insert(manifests_.end(), other.manifests_.begin(), other.manifests_.end());
  collapseDuplicates();
}

// Entries A1, B, A2, where A1 and A2 share a key, end as A2, B. Slots are remembered as indexes,
// which stay valid while `unique` reallocates.
void MapList::collapseDuplicates() {
  std::vector<MapManifest> unique;
  StringMap<size_t> positionByKey;
  for (MapManifest& manifest : manifests_) {
    std::string key = canonicalGameKey(manifest.fileName);
    if (size_t* position = positionByKey.find(key)) {
      unique[*position] = std::move(manifest);
    } else {
      // unique.size() is read before the push_back, so it is the index this manifest is about to
      // take.
      positionByKey.insert(std::move(key), unique.size());
      unique.push_back(std::move(manifest));
    }
  }
  manifests_ = std::move(unique);
}

}  // namespace veldrun
