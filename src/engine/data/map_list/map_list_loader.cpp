/*
 * Gathers map manifests from list files in the virtual file system and from loose files into one
 * MapList. The steps share loadedListFiles_: a list file recorded there is not read again by this
 * loader, so a later call must start from a list that already holds its maps. populateMapList goes
 * from the configured lists through the deferred archives and the list of each archive to the
 * loose files, whose finds are merged last.
 */
#include "engine/data/map_list/map_list_loader.h"

#include <algorithm>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

constexpr std::string_view kComponent = "Engine";

// Replaces the extension of the leaf only: "a.b/maps.mix" with ".pkt" gives "a.b/maps.pkt", and a
// leaf without a dot just gains the extension. The arithmetic relies on the leaf being the tail of
// `name`.
std::string withExtension(std::string_view name, std::string_view extension) {
  std::string_view leaf = gamePathLeaf(name);
  size_t dot = leaf.rfind('.');
  size_t cut = dot == std::string_view::npos ? name.size() : name.size() - leaf.size() + dot;
  return std::string(name.substr(0, cut)) + std::string(extension);
}

// The added slash keeps a root from matching a sibling folder: root "Maps" covers "maps/x.map" but
// not "maps2/x.map". Only the root is lowered here, so the path must arrive in lower case.
bool isUnderAnyRoot(std::string_view canonicalPath, const std::vector<std::string>& roots) {
  return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
    std::string prefix = text::toLowerAscii(root) + "/";
    return canonicalPath.starts_with(prefix);
  });
}

}  // namespace

std::vector<std::string> MapListLoader::configuredListFiles() const {
  if (!profile_.multiplayerMapListFiles.empty()) return profile_.multiplayerMapListFiles;
  return {engineBaseFileName(profile_.edition, "missions.pkt")};
}

bool MapListLoader::addListFile(MapList& list, const std::string& name) {
  // A file read earlier counts as success, even if its maps went into a different MapList object.
  if (loadedListFiles_.contains(name)) return true;
  std::optional<VirtualFileSystem::Found> found = source_.vfs().findFile(name);
  if (!found) return false;
  list.addFromIni(IniFile::fromVirtualFile(found->file));
  // Recorded only after addFromIni returns, so a malformed file stays unrecorded and is tried
  // again on the next pass.
  loadedListFiles_.insert(name);
  return true;
}

MapList MapListLoader::createBaseMapList() {
  MapList list(modes_);
  loadConfiguredMapLists(list);
  return list;
}

void MapListLoader::loadConfiguredMapLists(MapList& list) {
  for (const std::string& name : configuredListFiles()) {
    if (loadedListFiles_.contains(name)) continue;
    if (!addListFile(list, name))
      log::warn(kComponent, "Map list file {} not found, skipping", quotedName(name));
  }
}

MapList MapListLoader::populateMapList(const MapList* current) {
  MapList list = current ? current->clone() : createBaseMapList();
  // Looks only at lists the profile names itself. A profile that names none gives false even after
  // the edition's default was read, so the deferred archives are still mounted. One recorded file
  // is enough to skip the block below.
  bool ownListsLoaded =
      std::any_of(profile_.multiplayerMapListFiles.begin(), profile_.multiplayerMapListFiles.end(),
                  [&](const std::string& name) { return loadedListFiles_.contains(name); });
  if (!ownListsLoaded) {
    // Mounted before the configured lists are tried again, so a list file inside one of these
    // archives can now be found.
    source_.mountDeferredExtraArchives();
    loadConfiguredMapLists(list);
    source_.mountDeferredMapArchives();
  }
  // A map archive announces its maps in a list file of the same base name.
  for (const std::string& archive : source_.vfs().listArchives()) {
    std::string listFile = text::toLowerAscii(withExtension(archive, ".pkt"));
    // A malformed list costs only its own maps and the loop goes on; other kinds of error still
    // leave the function. An archive without a list is passed over silently, as the result of
    // addListFile is dropped.
    try {
      addListFile(list, listFile);
    } catch (const MapListError& e) {
      log::warn(kComponent, "Map list file {} is invalid: {}", quotedName(listFile), e.what());
    }
  }
  // Loose finds are sorted on their own, so the merge appends them in name order while the
  // catalogue keeps its order. A find whose key is already catalogued replaces that entry's data
  // in place.
  MapList discoveries(modes_);
  scanLooseFiles(list, discoveries);
  discoveries.sortByName();
  list.mergeWith(discoveries);
  return list;
}

void MapListLoader::scanLooseFiles(const MapList& list, MapList& discoveries) {
  size_t reused = 0;
  size_t parsed = 0;
  size_t excluded = 0;
  // The list does not change during the scan: its file keys are computed once.
  StringSet catalogued;
  for (const MapManifest& manifest : list.getAll()) catalogued.insert(canonicalGameKey(manifest.fileName));
  auto isCatalogued = [&](std::string_view name) {
    std::optional<std::string> key = tryCanonicalGameKey(name);
    return key && catalogued.contains(*key);
  };
  for (const LooseFile& file : source_.looseFiles()) {
    std::string canonical = text::toLowerAscii(file.effectivePath);
    if (isUnderAnyRoot(canonical, profile_.nonMultiplayerMapRoots)) {
      ++excluded;
      continue;
    }
    bool isList = canonical.ends_with(".pkt");
    bool isMap = canonical.ends_with(".mpr") || canonical.ends_with(".map");
    if (!isList && !isMap) continue;
    if (isList && loadedListFiles_.contains(file.effectivePath)) continue;
    // The leaf is tried as well because a list may name a map without its folder: a loose
    // "maps/a.map" is known when the catalogue holds "a.map". Known maps are never opened, which
    // spares parsing them.
    if (isMap && (isCatalogued(file.effectivePath) || isCatalogued(gamePathLeaf(file.effectivePath)))) {
      ++reused;
      continue;
    }
    // A failure drops this one file and the scan continues.
    try {
      VirtualFile opened = source_.openLooseFile(file.path);
      if (isList) {
        discoveries.addFromIni(IniFile::fromVirtualFile(opened));
        loadedListFiles_.insert(file.effectivePath);
      } else {
        // The file was opened by its stored path but is listed under effectivePath, so the same
        // stream is wrapped again with that name.
        discoveries.add(MapManifest::fromMapFile(VirtualFile(opened.stream(), file.effectivePath), modes_));
        ++parsed;
      }
    } catch (const std::exception& e) {
      log::warn(kComponent, "Couldn't read file {} from RFS: {}", quotedName(file.path), e.what());
    }
  }
  log::info(
      kComponent,
      "Map discovery reused {} catalog entries, parsed {} uncatalogued maps, and excluded {} non-multiplayer "
      "files.",
      reused, parsed, excluded);
}

}  // namespace veldrun
