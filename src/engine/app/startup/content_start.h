// The one start-up of the engine, used by the window and by every verb that
// loads content: configuration, preferences and the application's strings;
// the game import (the demo content when nothing is imported); engine storage
// seeded from the import; the content choice; the game resources, with the
// game-resource dialog while they cannot be loaded; the mount, the rules, the
// game's strings and the map list.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/config/app_config.h"
#include "engine/app/content/content_id.h"
#include "engine/app/content/content_selection.h"
#include "engine/app/prefs/local_prefs.h"
#include "engine/app/startup/demo_import.h"
#include "engine/app/startup/startup_host.h"
#include "engine/app/startup/startup_ui.h"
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

// The start ended without content to play (the resource dialog was cancelled,
// or nobody could be asked); the message says what to do.
VELDRUN_DEFINE_ERROR(StartupAbortedError, Error, "");

struct StartupOptions {
  ContentRequest content;
  // The person at the window; null for a start that must not wait.
  StartupUi* ui = nullptr;
  // Survives in-process restarts; null: a fresh one for this start.
  SessionValues* session = nullptr;
};

struct ContentStartReport : GameImportReport {
  bridge::SeedResult seed;
  std::string profile;
};

class ContentStart {
 public:
  // Runs every step; throws Error with the failing step's text
  // (StartupAbortedError when no game resources could be had). The caller
  // holds the application-data lock (start-up housekeeping).
  static std::unique_ptr<ContentStart> run(const shell::AppData& appData, WorkerPool& pool,
                                           const StartupOptions& options = {});

  const AppConfig& config() const { return config_; }
  LocalPrefs& prefs() { return *prefs_; }
  const ContentSelection& selection() const { return selection_; }
  Engine& engine() { return *engine_; }
  rules::EngineContentSource& source() { return *source_; }
  rules::RulesContent& rules() { return rules_; }
  const MapList& maps() const { return maps_; }
  const Strings& strings() const { return strings_; }
  const ContentStartReport& report() const { return report_; }

 private:
  ContentStart() = default;
  void showProgress(StartupUi* ui, std::string_view label) const;
  // Chooses the content and mounts it from storage; throws what the mount raised.
  void mountStoredContent(RealFileSystemDir& storage, const ContentRequest& request);
  // The rules, the game's strings and the map list.
  void loadContent();

  AppConfig config_;
  std::unique_ptr<LocalPrefs> prefs_;
  ContentSelection selection_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<rules::EngineContentSource> source_;
  rules::RulesContent rules_;
  MapList maps_;
  Strings strings_;
  ContentStartReport report_;
};

}  // namespace veldrun::app
