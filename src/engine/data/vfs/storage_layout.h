// Where the files of an imported game folder live in engine storage. The
// storage root holds the game's files and the engine's own folders (mods,
// maps, cache, replays, music, Taunts); a game folder's own sub-folder of
// one of those names is kept apart, so that seeding never writes into the
// engine's folders, stale-file clean-up never deletes from them, and the
// game's custom maps are still listed.
#pragma once

#include <string>
#include <string_view>

#include "common/ordered_map.h"

namespace veldrun {

// The game folder's own "Maps": enumerated, so its maps are listed.
inline constexpr std::string_view kGameMapsFolder = "game-maps";
// The game folder's own folders named like engine folders: not enumerated.
inline constexpr std::string_view kGameFoldersFolder = "game-folders";

// The folders at the storage root that the real file system does not enumerate.
const CaseInsensitiveSet& engineStorageFolders();

// The storage path of a game file given by its normalised path in the game
// folder: unchanged, unless its first folder is an engine folder (or one of
// the two folders above), which moves it into one of the two folders.
std::string storagePathOfGameFile(std::string_view gamePath);

// True for a storage path inside one of the engine's own folders (not the
// game's taunts, not the two folders above): nothing seeded may touch it.
bool inEngineOwnFolder(std::string_view storagePath);

}  // namespace veldrun
