// The start on whatever is imported: the demo content is imported once,
// never over the user's own game, and again when an older demo is imported;
// the content asked for is played and remembered; without its game files a
// start asks the person at the window, or stops with a clear message.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/app/startup/content_start.h"
#include "engine/app/startup/lost_import_file.h"
#include "engine/storage/engine_storage.h"
#include "shell/command_dispatcher.h"
#include "shell/startup_housekeeping.h"
#include "support/test_paths.h"

namespace veldrun::app {
namespace {

namespace fs = std::filesystem;
using demo::kDemoContentVersion;
using demo::kDemoMarkerFile;

// A copy of the demo folder whose marker says `marker` (none when empty).
fs::path copyOfDemo(const fs::path& demo, const fs::path& to, const std::string& marker) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(demo)) {
    if (entry.path().filename() != kDemoMarkerFile) fs::copy_file(entry.path(), to / entry.path().filename());
  }
  if (!marker.empty()) std::ofstream(to / std::string(kDemoMarkerFile)) << marker;
  return to;
}

void importGame(const shell::AppData& appData, const fs::path& folder) {
  const shell::CommandDispatcher commands(appData, WorkerPool::shared());
  const std::optional<shell::CommandResult> result =
      commands.invoke(shell::kImportGameDirectoryCommand, {{"sourcePath", folder.string()}});
  ASSERT_TRUE(result && result->ok) << (result ? result->error : "no command");
}

TEST(ContentStart, ImportsTheDemoOnceAndNeverOverTheUsersGame) {
  testing::TempDir data;
  const shell::AppData appData(data.path().string());
  const shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
  const fs::path elsewhere = data.path() / "generated";
  demo::writeDemoFolder(demo::generateDemoContent(WorkerPool::shared()), elsewhere);

  // An import without the marker is the user's own game: it is kept and
  // played, and no demo folder is written.
  importGame(appData, copyOfDemo(elsewhere, data.path() / "my-game", ""));
  const ContentStartReport own = ContentStart::run(appData, WorkerPool::shared())->report();
  EXPECT_FALSE(own.demoGenerated || own.demoImported);
  EXPECT_EQ(own.importedDemoVersion, 0);
  EXPECT_EQ(own.profile, "ra2");
  EXPECT_FALSE(fs::exists(data.path() / kDemoContentFolder));

  // An older demo is replaced by this one.
  importGame(appData,
             copyOfDemo(elsewhere, data.path() / "old-demo", "Veldrun demo content, version 999.\r\n"));
  const ContentStartReport replaced = ContentStart::run(appData, WorkerPool::shared())->report();
  EXPECT_TRUE(replaced.demoGenerated && replaced.demoImported);
  EXPECT_EQ(replaced.importedDemoVersion, kDemoContentVersion);
  EXPECT_GT(replaced.seed.written, 0u);

  // Once imported, a start generates, imports and seeds nothing.
  const ContentStartReport again = ContentStart::run(appData, WorkerPool::shared())->report();
  EXPECT_FALSE(again.demoGenerated || again.demoImported);
  EXPECT_TRUE(again.seed.alreadySeeded);
  EXPECT_EQ(again.importedDemoVersion, kDemoContentVersion);
}

// Answers the game-resource dialog from a list, and remembers what it was told.
class ScriptedUi final : public StartupUi {
 public:
  ScriptedUi(std::vector<GameResChoice> answers, std::optional<fs::path> folder = std::nullopt)
      : answers_(std::move(answers)), folder_(std::move(folder)) {}

  void showProgress(const std::string& text) override { progress.push_back(text); }
  GameResChoice askForGameResources(const std::string& message) override {
    asked.push_back(message);
    if (asked.size() > answers_.size()) return GameResChoice::Cancel;
    return answers_[asked.size() - 1];
  }
  std::optional<fs::path> pickFolder(const std::string&) override { return folder_; }
  void alert(const std::string& message) override { alerts.push_back(message); }

  std::vector<std::string> progress, asked, alerts;

 private:
  std::vector<GameResChoice> answers_;
  std::optional<fs::path> folder_;
};

class MissingGameFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentStart::run(appData_, WorkerPool::shared());
    testing::loseImportedFile(appData_, "ra2.mix");
  }

  std::string abortedWith(StartupUi* ui) {
    try {
      ContentStart::run(appData_, WorkerPool::shared(), {.content = {}, .ui = ui});
    } catch (const StartupAbortedError& e) {
      return e.what();
    }
    ADD_FAILURE() << "the start went on";
    return {};
  }

  testing::TempDir data_;
  shell::AppData appData_{data_.path().string()};
  shell::AppDataLock lock_ = shell::runStartupHousekeeping(appData_);
};

constexpr const char* kMissingReport =
    "The game files could not be loaded.\n\nA required game file is missing: Required Red Alert 2 archives "
    "are "
    "missing: ra2.mix";

TEST_F(MissingGameFiles, WithoutAWindowTheStartStopsAndSaysWhatToDo) {
  const std::string message = abortedWith(nullptr);
  EXPECT_EQ(message.rfind(kMissingReport, 0), 0u) << message;
  EXPECT_NE(message.find("veldrun import-game DIR"), std::string::npos) << message;
}

TEST_F(MissingGameFiles, TheDialogCanAlwaysBeCancelled) {
  ScriptedUi ui({GameResChoice::PickFolder, GameResChoice::Cancel});  // the picker is cancelled too
  const std::string message = abortedWith(&ui);
  EXPECT_EQ(message.rfind("The start was cancelled: no game files were chosen.", 0), 0u) << message;
  EXPECT_EQ(ui.asked, (std::vector<std::string>{kMissingReport, kMissingReport}));
}

TEST_F(MissingGameFiles, APickedFolderOrTheDemoContentIsImportedAndPlayed) {
  const fs::path game = data_ / "my-game";
  demo::writeDemoFolder(demo::generateDemoContent(WorkerPool::shared()), game);
  fs::remove(game / std::string(kDemoMarkerFile));
  ScriptedUi picking({GameResChoice::PickFolder}, game);
  const std::unique_ptr<ContentStart> own =
      ContentStart::run(appData_, WorkerPool::shared(), {.content = {}, .ui = &picking});
  EXPECT_EQ(picking.asked.size(), 1u);
  EXPECT_EQ(own->report().importedDemoVersion, 0);
  EXPECT_GT(own->report().seed.written, 0u);
  EXPECT_FALSE(own->maps().getAll().empty());

  testing::loseImportedFile(appData_, "ra2.mix");
  ScriptedUi demo({GameResChoice::UseDemoContent});
  const std::unique_ptr<ContentStart> played =
      ContentStart::run(appData_, WorkerPool::shared(), {.content = {}, .ui = &demo});
  EXPECT_TRUE(played->report().demoImported);
  EXPECT_EQ(played->report().importedDemoVersion, kDemoContentVersion);
  EXPECT_TRUE(fs::exists(data_ / kEngineStorageFolder / "ra2.mix"));
}

TEST(ContentStart, PlaysTheContentAskedForAndRemembersIt) {
  testing::TempDir data;
  const shell::AppData appData(data.path().string());
  const shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
  const fs::path mod = data / kEngineStorageFolder / "mods" / "tanks";
  fs::create_directories(mod);
  std::ofstream(mod / ".ra2-content.json")
      << R"({"name": "Tanks", "baseProfile": "ra2", "runtimeProfile": "ra2"})";
  std::ofstream(mod / "rulesmd.ini") << "[General]\n";

  const std::unique_ptr<ContentStart> modded =
      ContentStart::run(appData, WorkerPool::shared(), {.content = {.content = {}, .mod = "tanks"}});
  EXPECT_EQ(modded->selection().id, "mod:tanks");
  EXPECT_EQ(modded->engine().activeMod(), "tanks");
  // The next start without a request plays the stored choice.
  EXPECT_EQ(ContentStart::run(appData, WorkerPool::shared())->selection().id, "mod:tanks");
  EXPECT_EQ(LocalPrefs(data / kPreferencesFile).get(kActiveContentPreference), "mod:tanks");

  // A mod whose folder went away is forgotten.
  fs::remove_all(mod);
  EXPECT_EQ(ContentStart::run(appData, WorkerPool::shared())->selection().id, "builtin:ra2");
  EXPECT_EQ(LocalPrefs(data / kPreferencesFile).get(kActiveContentPreference), std::nullopt);
}

}  // namespace
}  // namespace veldrun::app
