// The start on whatever is imported: the demo content is imported once,
// never over the user's own game, and again when an older demo is imported.
#include <gtest/gtest.h>

#include <fstream>

#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/app/startup/content_start.h"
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

}  // namespace
}  // namespace veldrun::app
