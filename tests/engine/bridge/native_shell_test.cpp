/*
 * Drives the bridge to the desktop shell with the real command dispatcher and resource schemes
 * over temporary folders; just the host with its pickers and alerts is faked. A picked folder is
 * first imported into the application data and then read back through a scheme, either by seeding
 * storage or by a mod source. Each test sets what the picker returns, calls the bridge and checks
 * the host's counters and the files on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/error.h"
#include "common/log.h"
#include "common/worker_pool.h"
#include "engine/bridge/native_shell.h"
#include "fake_host.h"
#include "shell/scheme/resource_schemes.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;

// The shell of this process over a temporary application-data folder.
struct DesktopShell {
  // The members build on each other in this order: appData needs the folder's path, the dispatcher
  // needs appData and the pool, and both schemes need appData. nativeShell comes last because it
  // takes pointers to three of them, and so it is also destroyed first.
  testing::TempDir appDataDir;
  shell::AppData appData{appDataDir.path().string()};
  WorkerPool pool{1};
  shell::CommandDispatcher commands{appData, pool};
  shell::GameResScheme gameRes{appData};
  shell::ModResScheme modRes{appData};
  testing::FakeHost host;
  bridge::NativeShell nativeShell{{&commands, &gameRes, &modRes}, host};
};

TEST(NativeShell, DetectsTheDesktopShellByItsCommands) {
  testing::FakeHost host;
  EXPECT_EQ(bridge::detectHost({}), bridge::HostKind::NoShell);
  bridge::NativeShell outside({}, host);
  EXPECT_FALSE(outside.desktopShellPresent());
  EXPECT_FALSE(outside.canPickGameFolderNatively());
  testing::TempDir storageDir;
  RealFileSystemDir storage(storageDir.path());
  // Without a shell there is nobody to ask for a manifest. Seeding then reports that none was
  // found instead of failing, so callers need no check of their own.
  EXPECT_FALSE(outside.seedGameResources(storage).manifestFound);
  DesktopShell desktop;
  EXPECT_TRUE(desktop.nativeShell.desktopShellPresent());
  // The two questions differ: with the desktop commands in place the first is true and this one
  // stays false.
  EXPECT_FALSE(desktop.nativeShell.shellPresent());
}

TEST(NativeShell, GameFolderImportRestartsAndTheNextStartSeedsIt) {
  DesktopShell desktop;
  testing::TempDir game;
  // Each file holds its own name as content: 7, 12 and 9 bytes. With the 3 bytes of the map that
  // makes the 31 bytes in the log line below.
  for (const char* name : {"ra2.mix", "language.mix", "multi.mix"}) testing::writeTestFile(game / name, name);
  testing::writeTestFile(game / "Maps" / "my map.map", "map");

  EXPECT_FALSE(desktop.nativeShell.pickGameFolderNatively());  // cancelled picker
  EXPECT_EQ(desktop.host.restarts, 0);

  desktop.host.folderToPick = game.path();
  LogCapture log;
  ASSERT_TRUE(desktop.nativeShell.pickGameFolderNatively());
  EXPECT_EQ(desktop.host.restarts, 1);
  // The earlier choice of content is cleared along with the restart.
  EXPECT_EQ(desktop.host.contentSelectionsCleared, 1);
  EXPECT_TRUE(log.contains("Imported 4 game files (31 bytes) from the selected desktop folder"));

  testing::TempDir storageDir;
  RealFileSystemDir storage(storageDir.path());
  // Plays the part of the next start: the files come from the import in the application data, not
  // from the picked folder.
  bridge::SeedResult seeded = desktop.nativeShell.seedGameResources(storage);
  EXPECT_EQ(seeded.written, 4u);
  EXPECT_TRUE(storage.containsFile("game-maps/MY MAP.map"));  // apart from the engine's own maps

  // A folder that can't be read is told to the user in an alert. The cancelled picker above
  // returned false as well, but left no alert, as the count of one shows.
  desktop.host.folderToPick = game / "missing";
  EXPECT_FALSE(desktop.nativeShell.pickGameFolderNatively());
  ASSERT_EQ(desktop.host.alerts.size(), 1u);
  EXPECT_FALSE(desktop.host.alerts[0].empty());
}

TEST(NativeShell, ModSourcesReadThroughModresAndDeleteTheirImport) {
  DesktopShell desktop;
  testing::TempDir mod;
  // The "#", "%" and spaces in these names would break a request path that was not encoded.
  testing::writeTestFile(mod / "rules#1 copy.ini", "[General]");
  testing::writeTestFile(mod / "Art" / "100% art.ini", "[Art]");
  desktop.host.folderToPick = mod.path();
  std::vector<std::string> statuses;
  std::optional<ContentSource> source = desktop.nativeShell.pickModSource(
      "directory", false, [&](const std::string& s) { statuses.push_back(s); });
  ASSERT_TRUE(source.has_value());
  EXPECT_EQ(source->kind, "directory");
  EXPECT_EQ(statuses, std::vector<std::string>{"Preparing mod folder..."});
  ASSERT_EQ(source->files.size(), 2u);
  EXPECT_EQ(source->readFile("rules#1 copy.ini").readAsString(), "[General]");
  EXPECT_EQ(source->readFile("Art/100% art.ini").readAsString(), "[Art]");
  EXPECT_THROW(source->readFile("missing.ini"), Error);

  fs::path imports = desktop.appData.modImportRoot();
  EXPECT_FALSE(fs::is_empty(imports));
  // A file whose size changed in the import since it was listed is refused.
  testing::writeTestFile(fs::directory_iterator(imports)->path() / "rules#1 copy.ini", "[General]\n");
  try {
    source->readFile("rules#1 copy.ini");
    ADD_FAILURE() << "a changed file was read";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("it has 10 bytes, not 9"), std::string::npos) << e.what();
  }
  // The import belongs to the source, and disposing of it deletes the copied files.
  source->dispose();
  EXPECT_TRUE(fs::is_empty(imports));
  source->dispose();  // only once

  // Installing disposes of the source even when the installer fails.
  EXPECT_THROW(desktop.nativeShell.pickAndInstallMod(
                   [](ContentSource&) -> bridge::InstalledMod { throw Error("no"); }, "directory"),
               Error);
  EXPECT_TRUE(fs::is_empty(imports));
  // The installer below would return a value if it ran, so the empty result shows that the
  // cancelled pick stopped before it.
  desktop.host.folderToPick.reset();
  EXPECT_FALSE(desktop.nativeShell
                   .pickAndInstallMod([](ContentSource&) { return bridge::InstalledMod{}; }, "directory")
                   .has_value());
}

}  // namespace
}  // namespace veldrun
