#include "engine/app/startup/content_start.h"

#include <filesystem>

#include "common/error.h"
#include "common/log.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/bridge/bridge_host.h"
#include "engine/data/map_list/map_list_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/strings/game_strings_loader.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/rules/rules.h"
#include "engine/storage/engine_storage.h"
#include "engine/storage/game_res_importer.h"
#include "engine/storage/real_file_system_dir.h"
#include "engine/storage/theme_converter.h"
#include "engine/storage/theme_tracks.h"
#include "shell/command_dispatcher.h"
#include "shell/import_status.h"
#include "shell/scheme/resource_schemes.h"

namespace veldrun::app {

namespace {

constexpr const char* kMusicFolder = "music";

// The bridge's view of a start without a window: preferences and session
// values live for the process; a restart after seeding is not needed, since
// the storage is read right after it was seeded.
class StartupHost final : public bridge::BridgeHost {
 public:
  void setPreference(std::string_view key, std::string_view value) override {
    preferences_.insertOrAssign(std::string(key), std::string(value));
  }
  void removePreference(std::string_view key) override { preferences_.erase(std::string(key)); }
  bool sessionFlag(std::string_view key) const override { return sessionFlags_.contains(key); }
  void setSessionFlag(std::string_view key) override { sessionFlags_.insert(std::string(key)); }
  void clearContentSelection() override {}
  void requestRestart() override {}
  std::optional<std::filesystem::path> pickFolder(const std::string&) override { return std::nullopt; }
  std::vector<std::filesystem::path> pickFiles(const std::string&, const std::string&,
                                               const std::vector<std::string>&, bool) override {
    return {};
  }
  void showOverlay(std::optional<std::string>) override {}
  void alert(const std::string& message) override { log::warn("Content", "{}", message); }

 private:
  StringMap<std::string> preferences_;
  CaseInsensitiveSet sessionFlags_;
};

// Writes the demo folder unless it holds this version already.
bool ensureDemoFolder(const std::filesystem::path& folder, WorkerPool& pool) {
  if (demo::demoContentVersionIn(folder) == demo::kDemoContentVersion) return false;
  log::info("Content", "Generating the demo content in {}", folder.string());
  demo::writeDemoFolder(demo::generateDemoContent(pool), folder);
  return true;
}

// Imports the demo folder (written first when it is missing or older) as the
// game when nothing is imported, or when what is imported is an older demo;
// the user's own game is kept and no demo folder is written for it.
void ensureImport(const shell::AppData& appData, WorkerPool& pool, ContentStartReport& report) {
  const shell::ImportStatus status = shell::readImportStatus(appData);
  report.importedDemoVersion =
      status.gameResources ? demo::demoContentVersionIn(appData.gameResourceRoot()) : 0;
  const bool olderDemo =
      report.importedDemoVersion > 0 && report.importedDemoVersion != demo::kDemoContentVersion;
  if (status.gameResources && !olderDemo) {
    report.importedFiles = status.gameResources->fileCount;
    report.importedBytes = status.gameResources->totalBytes;
    return;
  }
  report.demoGenerated = ensureDemoFolder(report.demoFolder, pool);
  shell::CommandDispatcher dispatcher(appData, pool);
  const std::optional<shell::CommandResult> result =
      dispatcher.invoke(shell::kImportGameDirectoryCommand, {{"sourcePath", report.demoFolder}});
  if (!result || !result->ok)
    throw Error(result ? result->error : "The game import command is not available");
  report.demoImported = true;
  report.importedDemoVersion = demo::kDemoContentVersion;
  report.importedFiles = result->value["fileCount"].get<uint64_t>();
  report.importedBytes = result->value["totalBytes"].get<uint64_t>();
}

// The desktop shell's seeding copies theme archives as they are; only the
// engine's own importer turns their tracks into the music folder's MP3s. A
// start on seeded storage converts the tracks (named by each theme archive's
// local mix database) that the music folder lacks.
void convertThemeMusic(RealFileSystemDir& storage) {
  for (const std::string& name : storage.getRawFiles()) {
    if (!GameResImporter::isThemeArchive(text::toLowerAscii(name))) continue;
    const MixFile theme(storage.getRawFile(name).stream());
    RealFileSystemDir music = storage.getOrCreateDirectory(kMusicFolder);
    for (const std::string& track : themeTrackNames(theme, {})) {
      if (!text::endsWithIgnoreCase(track, ".wav") || !theme.containsFile(track)) continue;
      const std::string mp3 = musicFileNameOf(track);
      if (music.containsFile(mp3)) continue;
      log::info("Content", "Converting the theme {} of {} to {}/{}", track, name, kMusicFolder, mp3);
      try {
        music.writeFile(VirtualFile::fromBytes(convertWavToMp3(theme.openFile(track).getBytes()), mp3));
      } catch (const MediaConversionError& e) {
        // Music is optional: the rest of the content loads without it.
        log::warn("Content", "Could not convert the theme {}: {}", track, e.what());
      }
    }
  }
}

std::vector<MapGameMode> mapGameModes(const rules::GameModes& modes) {
  std::vector<MapGameMode> out;
  for (const rules::GameMode& mode : modes.getAll())
    out.push_back({static_cast<int>(mode.id), mode.mapFilter});
  return out;
}

}  // namespace

std::unique_ptr<ContentStart> ContentStart::run(const shell::AppData& appData, WorkerPool& pool) {
  std::unique_ptr<ContentStart> content(new ContentStart());
  ContentStartReport& report = content->report_;
  const std::filesystem::path dataFolder(appData.folder());
  report.demoFolder = (dataFolder / kDemoContentFolder).string();
  ensureImport(appData, pool, report);

  RealFileSystemDir storage = openEngineStorage(dataFolder);
  const shell::GameResScheme gameRes(appData);
  StartupHost host;
  report.seed = bridge::seedGameResources(gameRes, storage, host);
  convertThemeMusic(storage);

  content->engine_ = std::make_unique<Engine>();
  Engine& engine = *content->engine_;
  engine.initRfs(std::make_shared<RealFileSystemDir>(storage.getNativeHandle()));
  std::vector<std::string> paths;
  for (const RfsEntry& entry : engine.rfs()->listRfsFileEntries()) paths.push_back(entry.path);
  const GameProfile& profile = detectGameProfile(paths);
  report.profile = profile.id;
  mountGameResources(engine, profile);

  content->source_ = std::make_unique<rules::EngineContentSource>(engine);
  content->rules_.loadRules(*content->source_);
  mergeGameStrings(content->strings_, engine.vfs(), profile.edition);
  VfsMapContentSource maps(engine.vfs(), profile);
  MapListLoader loader(maps, profile, mapGameModes(content->rules_.getMpModes()));
  content->maps_ = loader.populateMapList();
  return content;
}

}  // namespace veldrun::app
