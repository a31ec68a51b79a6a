// Opening engine storage: one folder under the application-data root that
// holds the imported installation and the engine's own folders (mods, maps,
// replays, music, taunts, cache).
#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/real_file_system_dir.h"

namespace veldrun {

inline constexpr const char* kEngineStorageFolder = "storage";

// Creates the folder when missing, completes or undoes the writes a crash
// interrupted, and checks that a file can be written in it
// ("_writecheck.tmp", removed again); a failed check only warns. Throws
// NoStorageError when the folder cannot be had at all.
RealFileSystemDir openEngineStorage(const std::filesystem::path& dataRoot,
                                    const std::string& folderName = kEngineStorageFolder);

}  // namespace veldrun
