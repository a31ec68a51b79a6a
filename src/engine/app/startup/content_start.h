// The program's start without a window, on whatever game content is
// imported: when nothing is (or what is imported is an older demo), the
// built-in demo folder is generated once in the application-data folder and
// imported with the shell's `import_game_directory`; then engine storage is
// seeded from the import, the installation is mounted by the start-up mount
// sequence, the rules are loaded and the map list is built.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/bridge/game_res_seeder.h"
#include "engine/data/map_list/map_list.h"
#include "engine/data/strings/strings.h"
#include "engine/data/vfs/engine.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/content/rules_content.h"
#include "shell/app_data.h"

namespace veldrun {
class WorkerPool;
}

namespace veldrun::app {

// The folder, inside the application-data folder, the demo content is written to.
inline constexpr const char* kDemoContentFolder = "demo-content";

struct ContentStartReport {
  std::string demoFolder;
  bool demoGenerated = false;   // written now (missing or from an older version)
  bool demoImported = false;    // imported now as the game folder
  int importedDemoVersion = 0;  // of what is imported; 0 for the user's own game
  uint64_t importedFiles = 0;
  uint64_t importedBytes = 0;
  bridge::SeedResult seed;
  std::string profile;
};

class ContentStart {
 public:
  // Runs every step; throws Error with the failing step's text. The caller
  // holds the application-data lock (start-up housekeeping).
  static std::unique_ptr<ContentStart> run(const shell::AppData& appData, WorkerPool& pool);

  Engine& engine() { return *engine_; }
  rules::EngineContentSource& source() { return *source_; }
  rules::RulesContent& rules() { return rules_; }
  const MapList& maps() const { return maps_; }
  const Strings& strings() const { return strings_; }
  const ContentStartReport& report() const { return report_; }

 private:
  ContentStart() = default;

  std::unique_ptr<Engine> engine_;
  std::unique_ptr<rules::EngineContentSource> source_;
  rules::RulesContent rules_;
  MapList maps_;
  Strings strings_;
  ContentStartReport report_;
};

}  // namespace veldrun::app
