/*
 * Runs whole commands in child processes against a temporary data folder and checks exit codes,
 * printed text and the files left behind. Every command is a process of its own, so what a later
 * one reports about an earlier one has to come from the data folder. Results are read from the
 * captured output, which mixes stdout and stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/veldrun_process.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"
#include "support/zip_fixture.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;
using testing::runToEnd;
using testing::veldrunCommand;

// Drops trailing newlines, then keeps what follows the last one left, so "a\nb\n" gives "b". For a
// single line rfind returns npos, and npos + 1 wraps to 0, which keeps the whole text. Empty
// output gives an empty string in the same way.
std::string lastLine(const std::string& output) {
  std::string trimmed = output.substr(0, output.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.rfind('\n') + 1);
}

TEST(ShellVerbs, ImportGameThenStatusTellsWhatIsImported) {
  testing::TempDir dir;
  // Each file holds its own name, 12 + 9 + 7 = 28 bytes, the total expected below. They lie one
  // level under the folder passed to import-game, so the command has to find them in a subfolder.
  testing::writeGameFiles(dir / "game" / "RA2");
  testing::Finished fresh = runToEnd(veldrunCommand(dir / "data", {"status", "--json"}));
  ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
  nlohmann::json before = nlohmann::json::parse(fresh.output);
  EXPECT_TRUE(before["gameResources"].is_null());
  // An empty array is required, not null, so readers can loop over it without a check.
  EXPECT_EQ(before["modImports"], nlohmann::json::array());

  testing::Finished imported =
      runToEnd(veldrunCommand(dir / "data", {"import-game", (dir / "game").string()}));
  EXPECT_EQ(imported.exitCode, 0) << imported.output;
  EXPECT_NE(imported.output.find("Imported 3 game files (28 bytes)."), std::string::npos) << imported.output;
  EXPECT_NE(imported.output.find("Copying 100% 3/3 files"), std::string::npos) << imported.output;

  nlohmann::json after =
      nlohmann::json::parse(runToEnd(veldrunCommand(dir / "data", {"status", "--json"})).output);
  EXPECT_EQ(after["gameResources"]["fileCount"], 3);
  EXPECT_EQ(after["gameResources"]["totalBytes"], 28);
  EXPECT_TRUE(after["gameResources"]["generation"].get<std::string>().starts_with("import-"));
}

TEST(ShellVerbs, FailuresExitNonZeroWithTheCommandsText) {
  testing::TempDir dir;
  // One of the three required archives is present, so the message must name just the other two.
  testing::writeFile(dir / "half" / "ra2.mix", "r");
  testing::Finished run = runToEnd(veldrunCommand(dir / "data", {"import-game", (dir / "half").string()}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(lastLine(run.output),
            "This is not a complete Red Alert 2 / Yuri's Revenge folder. Missing: language.mix, multi.mix");
  // Two sources are passed, and the count is what gets reported, although neither is a usable mod.
  testing::Finished mod =
      runToEnd(veldrunCommand(dir / "data", {"import-mod", (dir / "half").string(), "x"}));
  EXPECT_EQ(mod.exitCode, 1);
  EXPECT_EQ(lastLine(mod.output), "Select exactly one mod folder.");
}

TEST(ShellVerbs, ImportModTakesArchivesAndTheNextStartClearsThem) {
  testing::TempDir dir;
  testing::ZipFixture().file("rulesmd.ini", "[General]").write(dir / "mod.zip");
  testing::Finished run = runToEnd(
      veldrunCommand(dir / "data", {"import-mod", "--archives", "--json", (dir / "mod.zip").string()}));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Only the last line has to be JSON; anything printed before it is ignored.
  nlohmann::json result = nlohmann::json::parse(lastLine(run.output));
  EXPECT_EQ(result["sourceName"], "mod.zip");
  EXPECT_EQ(result["files"], nlohmann::json::parse(R"([{"path":"rulesmd.ini","size":9}])"));
  EXPECT_TRUE(fs::exists(dir / "data" / "ra2-mod-imports" / result["token"].get<std::string>()));

  // This status call is a new process, and its start-up removes the import that was just seen on
  // disk. The parent folder has to survive, because is_empty throws for a path that does not
  // exist.
  nlohmann::json status =
      nlohmann::json::parse(runToEnd(veldrunCommand(dir / "data", {"status", "--json"})).output);
  EXPECT_EQ(status["modImports"], nlohmann::json::array());
  EXPECT_TRUE(fs::is_empty(dir / "data" / "ra2-mod-imports"));
}

TEST(ShellVerbs, StartUpStopsWhenTheAppDataFolderCannotBeCreated) {
  testing::TempDir dir;
  // A regular file where a parent folder is needed makes creating the data folder fail.
  testing::writeFile(dir / "file", "in the way");
  testing::Finished run = runToEnd(veldrunCommand(dir / "file" / "data", {"status"}));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(lastLine(run.output), "Not a directory");
}

}  // namespace
}  // namespace veldrun
