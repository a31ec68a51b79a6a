/*
 * Redirects a game folder's paths into engine storage by looking at the first folder alone and
 * comparing it, ignoring case, with one shared set of reserved names. storagePathOfGameFile picks
 * the destination, and inEngineOwnFolder tests a storage path against the same set, so both agree
 * on what belongs to the engine.
 */
#include "engine/data/vfs/storage_layout.h"

#include "common/text.h"

namespace veldrun {

const CaseInsensitiveSet& engineStorageFolders() {
  static const CaseInsensitiveSet folders = [] {
    CaseInsensitiveSet set;
    for (const char* name : {"mods", "maps", "cache", "replays", "music", "Taunts"}) set.insert(name);
    set.insert(std::string(kGameFoldersFolder));
    return set;
  }();
  return folders;
}

namespace {

// The first folder of a path, or "" for a file at the top.
std::string_view firstFolder(std::string_view path) {
  const size_t slash = path.find('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

bool inEngineOwnFolder(std::string_view storagePath) {
  const std::string folder(firstFolder(storagePath));
  return !folder.empty() && engineStorageFolders().contains(folder) &&
         !text::equalsIgnoreCase(folder, "Taunts") && !text::equalsIgnoreCase(folder, kGameFoldersFolder);
}

std::string storagePathOfGameFile(std::string_view gamePath) {
  const std::string_view folder = firstFolder(gamePath);
  if (folder.empty()) return std::string(gamePath);
  // The game's taunts are meant for the engine's taunt folder.
  if (text::equalsIgnoreCase(folder, "Taunts")) return std::string(gamePath);
  // The slash stays with the remainder, so "Maps/a/b.map" becomes "game-maps/a/b.map".
  if (text::equalsIgnoreCase(folder, "maps")) {
    return std::string(kGameMapsFolder) + std::string(gamePath.substr(folder.size()));
  }
  // The game's own "game-maps" is moved as well, or its files would mix with the redirected maps:
  // "game-maps/x" becomes "game-folders/game-maps/x".
  if (engineStorageFolders().contains(std::string(folder)) ||
      text::equalsIgnoreCase(folder, kGameMapsFolder)) {
    return std::string(kGameFoldersFolder) + "/" + std::string(gamePath);
  }
  return std::string(gamePath);
}

}  // namespace veldrun
