/*
 * Brings the engine from an application-data folder to loaded rules, strings and maps. The work
 * has two stages: a loop that mounts the stored content, asking for other game resources after a
 * failure, and a single load of what was mounted. Each new import seeds the engine storage again,
 * and the next try mounts from that storage with a fresh engine. The order matters throughout:
 * strings come before any message, seeding before mounting, and rules before the map list.
 */
#include "engine/app/startup/content_start.h"

#include <filesystem>

#include "common/log.h"
#include "common/worker_pool.h"
#include "engine/app/content/content_library.h"
#include "engine/app/content/game_res_config.h"
#include "engine/app/startup/load_error_report.h"
#include "engine/app/startup/theme_music.h"
#include "engine/bridge/native_shell.h"
#include "engine/data/map_list/map_list_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/data/strings/game_strings_loader.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/storage/engine_storage.h"
#include "engine/storage/real_file_system_dir.h"
#include "shell/command_dispatcher.h"
#include "shell/scheme/resource_schemes.h"

namespace veldrun::app {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kComponent = "GameRes";
constexpr const char* kMapsFolder = "maps";

std::vector<MapGameMode> mapGameModes(const rules::GameModes& modes) {
  std::vector<MapGameMode> out;
  for (const rules::GameMode& mode : modes.getAll())
    out.push_back({static_cast<int>(mode.id), mode.mapFilter});
  return out;
}

// The persisted source, if it can still be used: a content-server source is
// dropped, since this program plays only what is in storage.
void reviewPersistedSource(LocalPrefs& prefs) {
  const std::optional<std::string> stored = prefs.get(bridge::kGameResPreference);
  if (!stored) return;
  try {
    // The only way to keep a stored value: it must parse and name another kind of source. A
    // content-server source and a value that fails to parse both reach the removal below.
    if (GameResConfig::parse(*stored).kind != GameResSourceKind::Cdn) return;
    log::info(kComponent, "Ignoring the persisted content-server selection in the desktop program.");
  } catch (const Error& e) {
    log::warn(kComponent, "Failed to load GameResConfig from preferences: {}", e.what());
  }
  prefs.remove(bridge::kGameResPreference);
}

// Adds the selected mod's folder and the storage's maps folder to the real
// file system; a mod whose folder is gone is forgotten.
void addStorageFolders(Engine& engine, const RealFileSystemDir& storage, ContentSelection& selection,
                       LocalPrefs& prefs) {
  if (selection.modId) {
    const std::string folder = std::string(kModsFolder) + "/" + *selection.modId;
    if (std::shared_ptr<const GameDirectory> mod = storage.subdirectory(folder)) {
      engine.rfs()->addDirectory(std::move(mod));
      // Set only once the folder is found, so the engine never has an active mod without its
      // files.
      engine.setActiveMod(selection.modId);
    } else {
      log::warn(kComponent, "The mod \"{}\" was not found in storage; playing without it.", *selection.modId);
      storeContentChoice(prefs, std::nullopt);
      // The caller's selection is changed as well, because mountStoredContent reads it afterwards
      // for the profile and for whether a mod is active.
      selection = {builtinContentId(selection.profileId), ContentKind::Builtin, selection.profileId, {}};
    }
  }
  if (std::shared_ptr<const GameDirectory> maps = storage.subdirectory(kMapsFolder))
    engine.rfs()->addDirectory(std::move(maps));
}

// The game import and the engine storage seeded from it, imported again when
// the person at the window picks a folder or the demo content.
class StoredGame {
 public:
  // The references are kept, so the application data, pool, host and report must outlive this
  // object; in run they do.
  StoredGame(const shell::AppData& appData, WorkerPool& pool, StartupHost& host, ContentStartReport& report)
      : appData_(appData),
        pool_(pool),
        host_(host),
        report_(report),
        gameRes_(appData),
        storage_(openEngineStorage(appData.folder())) {}

  RealFileSystemDir& storage() { return storage_; }

  void importAndSeed(GameImportReport import) {
    // Replaces only the import part of the report. The seed result is set on the next line, and
    // the profile is left for mountStoredContent.
    static_cast<GameImportReport&>(report_) = std::move(import);
    report_.seed = bridge::seedGameResources(gameRes_, storage_, host_);
    // Comes after the seeding, since it works on the files in storage.
    convertThemeMusic(storage_);
  }

  // Nothing changes when the picker is cancelled or the import fails (the
  // bridge says so in a message).
  void importPickedFolder(StartupUi& ui) {
    const shell::CommandDispatcher commands(appData_, pool_);
    bridge::NativeShell shell({.commands = &commands, .gameRes = &gameRes_, .modRes = nullptr}, host_);
    // After a successful pick the game is already imported, so ensureGameImport normally just
    // reads its counts. If the picked folder held another version of the demo, the current demo is
    // imported in its place.
    if (shell.pickGameFolderNatively([&](const std::string& text) { ui.showProgress(text); }))
      importAndSeed(ensureGameImport(appData_, pool_));
  }

  void importDemo() { importAndSeed(importDemoContent(appData_, pool_)); }

 private:
  const shell::AppData& appData_;
  WorkerPool& pool_;
  StartupHost& host_;
  ContentStartReport& report_;
  const shell::GameResScheme gameRes_;
  RealFileSystemDir storage_;
};

}  // namespace

void ContentStart::showProgress(StartupUi* ui, std::string_view label) const {
  if (ui) ui->showProgress(strings_.get(label));
}

void ContentStart::mountStoredContent(RealFileSystemDir& storage, const ContentRequest& request) {
  // Chosen anew on each try, since an import may have changed the storage, and the demo choice
  // changes the preferences.
  selection_ = resolveContentSelection(request, *prefs_, listContentLibrary(&storage), storage.getRawFiles());
  // Replaces the engine of a failed try, so that nothing it had half mounted is carried over.
  engine_ = std::make_unique<Engine>();
  // The engine gets a directory object of its own on the same handle: the one passed in belongs to
  // run's local StoredGame, which is gone once run returns.
  engine_->initRfs(std::make_shared<RealFileSystemDir>(storage.getNativeHandle()));
  // Must come before the mount: it can drop a missing mod from the selection, and the mount is
  // told whether a mod is active.
  addStorageFolders(*engine_, storage, selection_, *prefs_);
  const GameProfile& profile = gameProfile(selection_.profileId);
  mountGameResources(*engine_, profile, {.modActive = selection_.modId.has_value()});
  report_.profile = profile.id;
  // Written last, so a mount that throws leaves the stored source as it was.
  prefs_->set(bridge::kGameResPreference, GameResConfig{GameResSourceKind::Local}.serialize());
}

void ContentStart::loadContent() {
  source_ = std::make_unique<rules::EngineContentSource>(*engine_);
  try {
    rules_.loadRules(*source_);
  } catch (const std::exception& e) {
    log::error("Application", "Engine.loadRules() failed: {}", e.what());
    // Thrown on after logging. This runs after the retry loop, so a rules failure ends the start
    // without the resource dialog.
    throw;
  }
  mergeGameStrings(strings_, engine_->vfs(), engine_->profile().edition);
  VfsMapContentSource maps(engine_->vfs(), engine_->profile());
  // Takes the multiplayer modes from the rules, which is why they must be loaded first.
  MapListLoader loader(maps, engine_->profile(), mapGameModes(rules_.getMpModes()));
  maps_ = loader.populateMapList();
}

std::unique_ptr<ContentStart> ContentStart::run(const shell::AppData& appData, WorkerPool& pool,
                                                const StartupOptions& options) {
  // The constructor is private, so std::make_unique cannot call it.
  std::unique_ptr<ContentStart> self(new ContentStart());
  StartupUi* ui = options.ui;
  self->config_ = loadAppConfig(embeddedResourceFetcher());
  self->prefs_ = std::make_unique<LocalPrefs>(fs::path(appData.folder()) / kPreferencesFile);
  // Must come before the first progress text and before any load error is reported, as both look
  // up their words here.
  loadApplicationStrings(self->strings_, embeddedResourceFetcher(), self->config_.stringSettings());
  if (ui) ui->stringsLoaded(self->strings_);
  self->showProgress(ui, "GUI:LoadingEx");

  // Stands in when the caller gives no session; declared before the host, which is handed it by
  // reference.
  SessionValues ownSession;
  StartupHost host(*self->prefs_, options.session ? *options.session : ownSession, ui);
  StoredGame game(appData, pool, host, self->report_);
  game.importAndSeed(ensureGameImport(appData, pool));
  reviewPersistedSource(*self->prefs_);
  // Ends with a successful mount or a throw. A cancelled folder picker changes nothing, so the
  // next try fails the same way and the question comes up again.
  for (;;) {
    try {
      self->mountStoredContent(game.storage(), options.content);
      break;
    } catch (const std::exception& e) {
      const LoadErrorReport failure = reportLoadError(e, self->strings_);
      // With nobody to ask, the start ends at once, and the message carries a hint on importing a
      // game.
      if (!ui || !ui->canAsk())
        throw StartupAbortedError(failure.message + "\n\n" + self->strings_.get("GUI:ImportGameHint"));
      if (failure.fatal) {
        ui->alert(failure.message);
        throw StartupAbortedError(failure.message);
      }
      // The imports run inside this catch handler, so an exception from one of them leaves the
      // loop and ends the start.
      switch (ui->askForGameResources(failure.message)) {
        case GameResChoice::PickFolder:
          game.importPickedFolder(*ui);
          break;
        case GameResChoice::UseDemoContent:
          game.importDemo();
          // Clears the stored content choice, so that the next try does not take up an earlier one
          // from the preferences.
          storeContentChoice(*self->prefs_, std::nullopt);
          break;
        case GameResChoice::Cancel:
          throw StartupAbortedError(self->strings_.get("GUI:StartCancelled"));
      }
    }
  }
  self->loadContent();
  return self;
}

}  // namespace veldrun::app
