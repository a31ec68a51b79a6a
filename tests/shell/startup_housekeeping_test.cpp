/*
 * Checks what runStartupHousekeeping leaves in a data folder: old mod imports cleared, an
 * interrupted game import settled and needed folders created. The call returns a lock that keeps
 * the folder reserved while it lives, so the tests keep it in a variable when that matters.
 * Failures arrive as ShellError and are compared by text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/shell_error.h"
#include "shell/startup_housekeeping.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::writeFile;

// The returned lock is dropped at once, so a successful call does not keep the folder reserved.
// Exceptions of other types pass through and fail the test.
std::string failureOf(const AppData& appData) {
  try {
    runStartupHousekeeping(appData);
  } catch (const ShellError& e) {
    return e.what();
  }
  return "(succeeded)";
}

TEST(StartupHousekeeping, ClearsEarlierModImportsAndRecoversTheGameImport) {
  testing::TempDir dir;
  fs::path data = dir / "data";
  writeFile(dir / "elsewhere" / "keep.ini", "keep");
  writeFile(data / "ra2-mod-imports" / "1-2" / "rules.ini", "old import");
  writeFile(data / "ra2-mod-imports" / ".importing-3-4" / "x.ini", "old staging");
  writeFile(data / "ra2-mod-imports" / "stray.txt", "file");
  // A link is neither removed nor followed: the entry stays, and keep.ini behind it must survive.
  fs::create_directory_symlink(dir / "elsewhere", data / "ra2-mod-imports" / "5-6");
  // There is no gameres folder at this point, so the previous copy has to be moved back into
  // place, while the partial one is discarded.
  writeFile(data / ".gameres-previous-100" / "ra2.mix", "previous");
  writeFile(data / ".gameres-importing" / "ra2.mix", "partial");

  AppDataLock lock = runStartupHousekeeping(AppData(data.string()));
  std::vector<std::string> left = testing::listingOrder(data / "ra2-mod-imports");
  EXPECT_EQ(left, std::vector<std::string>{"5-6"});
  EXPECT_EQ(testing::readTestFile(dir / "elsewhere" / "keep.ini"), "keep");
  EXPECT_EQ(testing::readTestFile(data / "gameres" / "ra2.mix"), "previous");
  EXPECT_FALSE(fs::exists(data / ".gameres-importing"));
}

TEST(StartupHousekeeping, CreatesTheFoldersOfAFreshStart) {
  testing::TempDir dir;
  AppDataLock lock = runStartupHousekeeping(AppData((dir / "a" / "b").string()));
  EXPECT_TRUE(fs::is_directory(dir / "a" / "b" / "ra2-mod-imports"));
  // A fresh start must not create an empty game folder, which could pass for an import.
  EXPECT_FALSE(fs::exists(dir / "a" / "b" / "gameres"));
}

TEST(StartupHousekeeping, StopsWhenTheAppDataFolderCannotBeCreated) {
  testing::TempDir dir;
  writeFile(dir / "file", "in the way");
  EXPECT_EQ(failureOf(AppData((dir / "file" / "data").string())), "Not a directory");
}

TEST(StartupHousekeeping, OneProcessAtATimeUsesTheFolder) {
  testing::TempDir dir;
  AppData appData((dir / "data").string());
  {
    // Both calls come from this one process, so the lock must also refuse a second holder within
    // the same process. Leaving the block releases it, and the last call succeeds.
    AppDataLock held = runStartupHousekeeping(appData);
    EXPECT_EQ(failureOf(appData), "Another Veldrun process is using the app data folder " +
                                      (dir / "data").string() + "; close it and try again.");
  }
  EXPECT_EQ(failureOf(appData), "(succeeded)");
}

}  // namespace
}  // namespace veldrun::shell
