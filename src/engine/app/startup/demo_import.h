// The demo content as the game when nothing else is imported: the built-in
// folder is generated once in the application-data folder and imported with
// the shell's `import_game_directory`, as the user's own folder would be.
#pragma once

#include <cstdint>
#include <string>

#include "shell/app_data.h"

namespace veldrun {
class WorkerPool;
}

namespace veldrun::app {

// The folder, inside the application-data folder, the demo content is written to.
inline constexpr const char* kDemoContentFolder = "demo-content";

struct GameImportReport {
  std::string demoFolder;
  bool demoGenerated = false;   // written now (missing or from an older version)
  bool demoImported = false;    // imported now as the game folder
  int importedDemoVersion = 0;  // of what is imported; 0 for the user's own game
  uint64_t importedFiles = 0;
  uint64_t importedBytes = 0;
};

// Imports the demo when nothing is imported, or when what is imported is an
// older demo; the user's own game is kept. Throws Error with the import's text.
GameImportReport ensureGameImport(const shell::AppData& appData, WorkerPool& pool);

// Imports the demo over whatever is imported (the user asked for it).
GameImportReport importDemoContent(const shell::AppData& appData, WorkerPool& pool);

}  // namespace veldrun::app
