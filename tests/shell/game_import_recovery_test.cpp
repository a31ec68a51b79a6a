/*
 * Checks what recoverGameImport makes of the folders that an interrupted import leaves in the app
 * data folder. Here "gameres" is the committed import, ".gameres-importing" is staging, and
 * ".gameres-previous-" with a number is an older import set aside. A committed root wins; without
 * one the newest previous import is renamed back, and staging is discarded either way. Each test
 * builds its state by hand, runs recovery once and looks at what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/log.h"
#include "shell/game_import/game_import.h"
#include "shell/shell_error.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::readTree;
using testing::writeFile;

// Every on-disk state an interrupted commit can leave, built by hand.
TEST(GameImportRecovery, EveryInterruptedStateComesBackToOneWholeImport) {
  struct Case {
    const char* state;
    std::vector<const char*> folders;  // each holds one file "which" naming it
    const char* expectedRoot;          // the folder whose file ends up in "gameres", or nullptr
    bool warns;
  };
  // The warning is expected exactly where a previous import is brought back; clearing leftovers
  // beside a committed root stays silent. Of two previous folders the one with the higher number
  // is the newer, so the name ending in 1 beats the one ending in 0.
  const Case cases[] = {
      {"staging left beside a committed root", {"gameres", ".gameres-importing"}, "gameres", false},
      {"staging left, nothing committed", {".gameres-importing"}, nullptr, false},
      {"previous set aside, staging not yet renamed",
       {".gameres-previous-1700000000000000000", ".gameres-importing"},
       ".gameres-previous-1700000000000000000",
       true},
      {"previous set aside, no staging",
       {".gameres-previous-1700000000000000000"},
       ".gameres-previous-1700000000000000000",
       true},
      {"root committed, previous not yet removed",
       {"gameres", ".gameres-previous-1700000000000000000"},
       "gameres",
       false},
      {"two previous beside a committed root",
       {"gameres", ".gameres-previous-1700000000000000000", ".gameres-previous-1700000000000000001"},
       "gameres",
       false},
      {"two previous, no root: the newest comes back",
       {".gameres-previous-1700000000000000000", ".gameres-previous-1700000000000000001",
        ".gameres-importing"},
       ".gameres-previous-1700000000000000001",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    testing::TempDir dir;
    AppData appData((dir / "data").string());
    // The file's text is its folder's original name, so after a rename to gameres it still tells
    // which folder was chosen.
    for (const char* folder : c.folders) writeFile(dir / "data" / folder / "which", folder);
    // The capture must exist before recovery runs, or the warning would be missed.
    LogCapture log;
    recoverGameImport(appData);
    std::map<std::string, std::string> expected;
    if (c.expectedRoot) expected["gameres/which"] = c.expectedRoot;
    // Comparing the whole tree also shows that no file of staging or of a spare previous import is
    // left. With a null expectedRoot the expected map stays empty.
    EXPECT_EQ(readTree(dir / "data"), expected);
    EXPECT_EQ(log.contains("Recovered the previous desktop game-resource import after an interrupted commit"),
              c.warns);
  }
}

TEST(GameImportRecovery, LeavesWhatIsNoImportAlone) {
  testing::TempDir dir;
  AppData appData((dir / "data").string());
  writeFile(dir / "outside" / "keep", "keep");
  fs::create_directories(dir / "data");
  // A link with a previous import's name and no gameres beside it: following it would turn the
  // outside folder into the game import.
  fs::create_directory_symlink(dir / "outside", dir / "data" / ".gameres-previous-9");
  writeFile(dir / "data" / ".gameres-previous-file", "a file, not a folder");
  writeFile(dir / "data" / "engine-storage" / "x", "x");
  recoverGameImport(appData);
  // is_symlink looks at the link itself, where exists would look at its target.
  EXPECT_TRUE(fs::is_symlink(dir / "data" / ".gameres-previous-9"));
  EXPECT_FALSE(fs::exists(dir / "data" / "gameres"));
  EXPECT_EQ(readTree(dir / "outside").size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "data" / ".gameres-previous-file"));
  EXPECT_TRUE(fs::exists(dir / "data" / "engine-storage" / "x"));
}

TEST(GameImportRecovery, RemovingStagingNeverFollowsALinkInIt) {
  testing::TempDir dir;
  AppData appData((dir / "data").string());
  writeFile(dir / "precious" / "file", "keep me");
  writeFile(dir / "data" / ".gameres-importing" / "partial.mix", "x");
  // Recovery has to remove the link itself; descending through it would delete the file under
  // precious.
  fs::create_directory_symlink(dir / "precious", dir / "data" / ".gameres-importing" / "link");
  recoverGameImport(appData);
  EXPECT_FALSE(fs::exists(dir / "data" / ".gameres-importing"));
  EXPECT_EQ(testing::readTestFile(dir / "precious" / "file"), "keep me");
}

TEST(GameImportRecovery, AMissingAppDataFolderHasNothingToRecover) {
  testing::TempDir dir;
  // Neither building AppData nor running recovery may create the folder.
  EXPECT_NO_THROW(recoverGameImport(AppData((dir / "never-made").string())));
  EXPECT_FALSE(fs::exists(dir / "never-made"));
}

}  // namespace
}  // namespace veldrun::shell
