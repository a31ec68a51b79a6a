// The command `import_game_directory`: validate the picked game folder, copy
// every file into a staging folder with a manifest, and replace the committed
// import by two renames, so the root is always the old import, the new one,
// or (for the instant between the renames) absent.
#pragma once

#include <cstdint>
#include <string>

#include "shell/app_data.h"
#include "shell/import_progress.h"

namespace veldrun::shell {

inline constexpr const char* kGameImportStagingName = ".gameres-importing";
inline constexpr const char* kPreviousGameImportPrefix = ".gameres-previous-";

struct GameImportResult {
  uint64_t fileCount = 0;
  uint64_t totalBytes = 0;
};

// Throws ShellError with the command's failure text.
GameImportResult importGameDirectory(const AppData& appData, const std::string& sourcePath,
                                     const ProgressListener& progress = {});

// Start-up recovery of an interrupted import: the staging folder is removed,
// and a set-aside previous import is put back when no import is committed.
// Throws ShellError with its failure text.
void recoverGameImport(const AppData& appData);

}  // namespace veldrun::shell
