/*
 * Runs importGameDirectory on folders built on disk and checks the stored tree, the manifest, the
 * log and the error texts. The fixture keeps the picked folder and the app data folder side by
 * side in one temporary folder. Its import returns the result, failure turns a ShellError into its
 * text, and manifest reads back what was committed. The tests cover path rules, size and count
 * limits, links and replacing an earlier import; the last one calls copyFileExactly directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <fcntl.h>
#include "common/log.h"

#include "shell/files/no_follow.h"
#include "shell/game_import/game_import.h"
#include "shell/game_import/game_manifest.h"
#include "shell/shell_error.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::readTree;
using testing::writeFile;
using testing::writeGameFiles;
using testing::writeSparseFile;

// 64 bits wide because the tests count in multiples of it: 2 GiB already overflows a signed 32-bit
// int, and 8 GiB an unsigned one.
constexpr uint64_t kGiB = uint64_t{1} << 30;

class GameImportTest : public ::testing::Test {
 protected:
  fs::path source() const { return dir_ / "picked"; }
  fs::path root() const { return dir_ / "data" / "gameres"; }

  GameImportResult import(const fs::path& folder) { return importGameDirectory(appData_, folder.string()); }
  GameImportResult import() { return import(source()); }

  // The failure text of importing `folder`.
  std::string failure(const fs::path& folder) {
    // Only a ShellError becomes text; another kind of exception leaves the helper and fails the
    // test.
    try {
      import(folder);
    } catch (const ShellError& e) {
      return e.what();
    }
    // Equal to no expected message, so an import that should have been refused shows up in the
    // caller's comparison.
    return "(imported)";
  }
  std::string failure() { return failure(source()); }

  GameManifest manifest() const {
    std::optional<GameManifest> parsed = parseManifest(testing::readTestFile(root() / "manifest.json"));
    // A manifest that cannot be parsed is reported here, and the empty one returned below keeps
    // the caller from reading an empty optional.
    EXPECT_TRUE(parsed);
    return parsed.value_or(GameManifest{});
  }

  // Paths of the manifest, in any order.
  std::set<std::string> manifestPaths() const {
    std::set<std::string> paths;
    // The loop binds to a data member of the temporary that manifest() returns, which keeps the
    // whole temporary alive until the loop ends.
    for (const ManifestEntry& entry : manifest().files) paths.insert(entry.path);
    return paths;
  }

  // Must be declared before appData_, whose path is taken from it.
  testing::TempDir dir_;
  AppData appData_{(dir_ / "data").string()};
};

TEST_F(GameImportTest, PickingTheInstallFolderKeepsTheWalkPaths) {
  writeGameFiles(source());
  writeFile(source() / "INI" / "rules.ini", "[General]");
  LogCapture log;
  GameImportResult result = import();
  EXPECT_EQ(result.fileCount, 4u);
  // language.mix, multi.mix and ra2.mix hold their own names as text, so with the 9 bytes of
  // rules.ini the total is 37.
  EXPECT_EQ(result.totalBytes, 12u + 9u + 7u + 9u);
  std::map<std::string, std::string> stored = readTree(root());
  // The four imported files and manifest.json, which fileCount leaves out.
  EXPECT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored["INI/rules.ini"], "[General]");
  EXPECT_EQ(stored["ra2.mix"], "ra2.mix");
  EXPECT_EQ(manifestPaths(),
            (std::set<std::string>{"language.mix", "multi.mix", "ra2.mix", "INI/rules.ini"}));
  EXPECT_TRUE(log.contains("Importing desktop game resources from " + source().string()));
  EXPECT_TRUE(log.contains("Imported 4 game files (37 bytes) into " + root().string()));
  EXPECT_FALSE(fs::exists(dir_ / "data" / ".gameres-importing"));
}

TEST_F(GameImportTest, PickingAParentStripsTheInstallFolderOnly) {
  // The folder holding the three .mix files gives the prefix Westwood/RA2, which is cut from the
  // paths below it: Maps/a.map loses it, while Westwood/other.txt lies outside and keeps its full
  // path.
  writeGameFiles(source() / "Westwood" / "RA2");
  writeFile(source() / "Westwood" / "RA2" / "Maps" / "a.map", "map");
  writeFile(source() / "readme.txt", "hi");
  writeFile(source() / "Westwood" / "other.txt", "o");
  EXPECT_EQ(import().fileCount, 6u);
  EXPECT_EQ(manifestPaths(), (std::set<std::string>{"language.mix", "multi.mix", "ra2.mix", "Maps/a.map",
                                                    "readme.txt", "Westwood/other.txt"}));
}

TEST_F(GameImportTest, TheManifestIsWrittenByteExact) {
  writeGameFiles(source());
  writeFile(source() / "Ä.ini", "x");
  import();
  GameManifest written = manifest();
  ASSERT_EQ(written.files.size(), 4u);
  EXPECT_TRUE(written.generation.starts_with("import-"));
  // The digits begin at index 7, right after "import-".
  EXPECT_EQ(written.generation.find_first_not_of("0123456789", 7), std::string::npos);
  // The generation and the order of the files differ from run to run, so both are taken from the
  // parsed manifest; the layout around them is spelled out here, down to the missing newline at
  // the end.
  std::string expected = "{\n  \"generation\": \"" + written.generation + "\",\n  \"files\": [\n";
  for (size_t i = 0; i < written.files.size(); ++i) {
    expected += "    {\n      \"path\": \"" + written.files[i].path +
                "\",\n      \"size\": " + std::to_string(written.files[i].size) + "\n    }" +
                (i + 1 < written.files.size() ? ",\n" : "\n");
  }
  expected += "  ]\n}";
  EXPECT_EQ(testing::readTestFile(root() / "manifest.json"), expected);
}

TEST_F(GameImportTest, ManifestsOfThePickedFolderNeverReplaceOurs) {
  writeGameFiles(source() / "RA2");
  // One manifest lies at the top in another casing, the other would become manifest.json once the
  // RA2 prefix is cut. Both are left out of the count and the bytes, so neither can take the place
  // of the generated one.
  writeFile(source() / "Manifest.JSON", "top manifest");
  writeFile(source() / "RA2" / "manifest.json", "manifest at the game root");
  GameImportResult result = import();
  EXPECT_EQ(result.fileCount, 3u);
  EXPECT_EQ(result.totalBytes, 12u + 9u + 7u);
  EXPECT_EQ(manifestPaths(), (std::set<std::string>{"language.mix", "multi.mix", "ra2.mix"}));
}

TEST_F(GameImportTest, IncompleteFoldersNameEveryMissingFile) {
  // Each of the three files exists somewhere, but no folder holds the whole set and none lies at
  // the top, so all three are reported.
  writeFile(source() / "a" / "LANGUAGE.MIX", "l");
  writeFile(source() / "b" / "multi.mix", "m");
  writeFile(source() / "b" / "ra2.mix", "r");
  EXPECT_EQ(failure(),
            "This is not a complete Red Alert 2 / Yuri's Revenge folder. Missing: language.mix, multi.mix, "
            "ra2.mix");
  fs::remove_all(source());
  // At the top level ra2.mix counts as found, and only the other two are named.
  writeFile(source() / "ra2.mix", "r");
  EXPECT_EQ(failure(),
            "This is not a complete Red Alert 2 / Yuri's Revenge folder. Missing: language.mix, multi.mix");
}

TEST_F(GameImportTest, PathsThatCollideAfterStrippingAreDuplicates) {
  writeGameFiles(source() / "Game");
  writeFile(source() / "Game" / "rules.ini", "inside");
  writeFile(source() / "RULES.INI", "outside");
  std::string message = failure();
  // The message names the path that was met second, and the file system decides the order of the
  // walk, so either spelling is right.
  EXPECT_TRUE(message == "Duplicate game-resource path: rules.ini" ||
              message == "Duplicate game-resource path: RULES.INI")
      << message;

  // A game sub-folder walked first plus a ra2.mix at the top: the top one
  // collides; walked the other way round the prefix is empty.
  fs::remove_all(source());
  writeGameFiles(source() / "Game");
  writeFile(source() / "ra2.mix", "top");
  // The outcome hangs on which entry the file system lists first, so the expected message is
  // chosen from the actual listing of this folder.
  std::vector<std::string> order = testing::listingOrder(source());
  std::string expected =
      order.front() == "Game"
          ? "Duplicate game-resource path: ra2.mix"
          : "This is not a complete Red Alert 2 / Yuri's Revenge folder. Missing: language.mix, "
            "multi.mix";
  EXPECT_EQ(failure(), expected);
}

TEST_F(GameImportTest, LimitsHoldAtTheirBoundaries) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> build;
    const char* error;  // nullptr: imports
  };
  // Limits are tested in pairs, the last value that imports and the first that fails. For names
  // that are not UTF-8 the length counts after replacement: 85 bytes become 255 and pass, 86
  // become 258 and fail.
  const Case cases[] = {
      {"a file of exactly 2 GiB", [](const fs::path& p) { writeSparseFile(p / "big.bin", 2 * kGiB); },
       nullptr},
      {"a file one byte over 2 GiB", [](const fs::path& p) { writeSparseFile(p / "big.bin", 2 * kGiB + 1); },
       "Game file is larger than 2 GiB: big.bin"},
      {"exactly 8 GiB in all",
       [](const fs::path& p) {
         // Four files of 2 GiB, the first shorter by the 28 bytes of the three game files, so the
         // sum is exactly 8 GiB and no file exceeds its own limit.
         for (int i = 0; i < 4; ++i)
           writeSparseFile(p / ("part" + std::to_string(i)), 2 * kGiB - (i == 0 ? 28 : 0));
       },
       nullptr},
      {"one byte over 8 GiB",
       [](const fs::path& p) {
         // Shortened by only 27 bytes, so the game files push the sum one byte over.
         for (int i = 0; i < 4; ++i)
           writeSparseFile(p / ("part" + std::to_string(i)), 2 * kGiB - (i == 0 ? 27 : 0));
       },
       "The selected game folder is larger than 8 GiB."},
      {"64 components",
       [](const fs::path& p) {
         fs::path deep = p;
         // 63 folders and the file itself make 64 components.
         for (int i = 0; i < 63; ++i) deep /= "d";
         writeFile(deep / "f", "x");
       },
       nullptr},
      {"a 255-byte name", [](const fs::path& p) { writeFile(p / std::string(255, 'n'), "x"); }, nullptr},
      // Bytes that are not UTF-8 become U+FFFD (three bytes each) in the text.
      {"a name over 255 bytes as text",
       [](const fs::path& p) { writeFile(p / std::string(86, '\xFF'), "x"); }, "Unsafe game-resource path: "},
      {"a name of 255 bytes as text", [](const fs::path& p) { writeFile(p / std::string(85, '\xFF'), "x"); },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh folder, or the large files of the case before would count towards
    // its total.
    fs::remove_all(source());
    writeGameFiles(source());
    c.build(source());
    if (c.error) {
      // The streamed failure() runs only when the check fails, and then imports a second time to
      // show the text.
      EXPECT_TRUE(failure().starts_with(c.error)) << failure();
    } else {
      EXPECT_NO_THROW(import());
    }
  }
}

TEST_F(GameImportTest, ImportedSparseFilesKeepTheirSizeAndContent) {
  writeGameFiles(source());
  writeSparseFile(source() / "holes.bin", 2 * kGiB);
  {
    // "r+" opens the file without truncating it, so it keeps its 2 GiB while text is put 1 MiB in,
    // with holes on both sides.
    std::FILE* file = std::fopen((source() / "holes.bin").c_str(), "r+");
    std::fseek(file, 1 << 20, SEEK_SET);
    std::fputs("data in the middle", file);
    std::fclose(file);
  }
  import();
  EXPECT_EQ(fs::file_size(root() / "holes.bin"), 2 * kGiB);
  std::FILE* copy = std::fopen((root() / "holes.bin").c_str(), "r");
  std::fseek(copy, 1 << 20, SEEK_SET);
  // 18 characters and a terminating null; the zeroed array ends the string for the comparison
  // below.
  char text[19] = {};
  EXPECT_EQ(std::fread(text, 1, 18, copy), 18u);
  std::fclose(copy);
  EXPECT_STREQ(text, "data in the middle");
}

TEST_F(GameImportTest, PathDepthAndNamesAreChecked) {
  writeGameFiles(source());
  fs::path deep = source();
  // 64 folders and the file make 65 components, one more than the limit test lets through.
  for (int i = 0; i < 64; ++i) deep /= "d";
  writeFile(deep / "f", "x");
  EXPECT_EQ(failure(), "Invalid game-resource path: " + (deep / "f").string());

  // On Linux a backslash is an ordinary byte in a file name, so these files can exist. Split at
  // backslashes they give a ".." part, an empty part in the middle and an empty part at the end;
  // the first name is refused for its colon. The message shows the path as it is on disk.
  for (const char* name : {"drive:name.ini", "..\\up.ini", "empty\\\\part.ini", "trailing\\"}) {
    fs::remove_all(source());
    writeGameFiles(source());
    writeFile(source() / "sub" / name, "x");
    EXPECT_EQ(failure(), "Unsafe game-resource path: " + (source() / "sub" / name).string()) << name;
  }
}

TEST_F(GameImportTest, ANameHoldingABackslashIsSplitThereAsTheGamesPathsAre) {
  writeGameFiles(source());
  // One file at the top on disk, whose name becomes a folder and a file in the import.
  writeFile(source() / "INI\\RulesMD.ini", "rules");
  import();
  EXPECT_EQ(manifestPaths(),
            (std::set<std::string>{"language.mix", "multi.mix", "ra2.mix", "INI/RulesMD.ini"}));
  EXPECT_EQ(testing::readTestFile(root() / "INI" / "RulesMD.ini"), "rules");
}

TEST_F(GameImportTest, ExactlyTheFileLimitImports) {
  writeGameFiles(source());
  for (int folder = 0; folder < 100; ++folder) {
    fs::path sub = source() / std::to_string(folder);
    fs::create_directories(sub);
    // Folder 0 gets 997 files and the other 99 get 1000 each; with the three game files that is
    // exactly 100,000. The folders themselves do not count.
    for (int i = 0; i < 1000 - (folder == 0 ? 3 : 0); ++i) {
      ::close(::open((sub / std::to_string(i)).c_str(), O_WRONLY | O_CREAT, 0644));
    }
  }
  EXPECT_EQ(import().fileCount, 100'000u);
  // An empty file adds no bytes but still counts, so this is number 100,001.
  writeFile(source() / "one-more", "");
  EXPECT_EQ(failure(), "The selected game folder contains too many files.");
}

TEST_F(GameImportTest, ALinkAnywhereFailsTheWholeImport) {
  fs::path target = dir_ / "elsewhere";
  writeFile(target / "x.ini", "x");
  struct Case {
    const char* where;
    // Creates the link and returns its path, which the error message must name.
    std::function<fs::path()> plant;
  };
  const Case cases[] = {
      {"file link at the top",
       [&] {
         fs::create_symlink(target / "x.ini", source() / "x.ini");
         return source() / "x.ini";
       }},
      {"folder link deep down",
       [&] {
         fs::create_directories(source() / "a" / "b");
         fs::create_directory_symlink(target, source() / "a" / "b" / "l");
         return source() / "a" / "b" / "l";
       }},
      {"dangling link",
       [&] {
         fs::create_symlink(dir_ / "nothing", source() / "gone");
         return source() / "gone";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    // remove_all deletes links without following them, so the target folder survives for the next
    // case.
    fs::remove_all(source());
    writeGameFiles(source());
    fs::path link = c.plant();
    EXPECT_EQ(failure(), "Symbolic links are not supported in the game folder: " + link.string());
    // The game files beside the link are complete, yet nothing of them may be committed.
    EXPECT_FALSE(fs::exists(root()));
  }
  // The picked folder itself may be reached through a link.
  fs::remove_all(source());
  writeGameFiles(source());
  fs::create_directory_symlink(source(), dir_ / "shortcut");
  EXPECT_EQ(import(dir_ / "shortcut").fileCount, 3u);
}

TEST_F(GameImportTest, PickedPathsThatAreNoFolders) {
  EXPECT_TRUE(failure(dir_ / "missing").starts_with("Could not open the selected game folder: "));
  writeFile(dir_ / "file", "x");
  EXPECT_EQ(failure(dir_ / "file"), "The selected game path is not a folder.");
  // The folder can be opened but holds only another folder, and folders are not files to import.
  fs::create_directories(source() / "empty");
  EXPECT_EQ(failure(), "The selected game folder contains no readable files.");
}

TEST_F(GameImportTest, AReimportReplacesTheOldOneAndAFailureKeepsIt) {
  writeGameFiles(source(), "old ");
  writeFile(source() / "old-only.ini", "x");
  import();
  fs::remove_all(source());
  writeGameFiles(source(), "new ");
  import();
  std::map<std::string, std::string> stored = readTree(root());
  // Three new files and the manifest; old-only.ini would make it five if the old import were
  // merged with the new one.
  EXPECT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored["ra2.mix"], "new ra2.mix");
  EXPECT_FALSE(stored.contains("old-only.ini"));

  fs::remove(source() / "multi.mix");
  EXPECT_TRUE(failure().ends_with("Missing: multi.mix"));
  // Compares the manifest's text too, so the failed attempt has not even changed the generation.
  EXPECT_EQ(readTree(root()), stored);
  // Neither staging nor the import that was set aside may remain beside the committed one.
  for (const auto& entry : fs::directory_iterator(dir_ / "data")) {
    EXPECT_TRUE(entry.path().filename() == "gameres") << entry.path();
  }
}

TEST(CopyFileExactly, RefusesAFileWhoseSizeIsNotTheRecordedOne) {
  testing::TempDir dir;
  writeFile(dir / "from", "twelve bytes");
  // The file holds 12 bytes, so the recorded size is tried one too small and one too large; the
  // copy has to notice both extra and missing bytes.
  for (uint64_t recorded : {11u, 13u}) {
    UniqueFd from(::open((dir / "from").c_str(), O_RDONLY));
    UniqueFd to(::open((dir / ("to" + std::to_string(recorded))).c_str(), O_WRONLY | O_CREAT, 0644));
    try {
      copyFileExactly(from.get(), to.get(), recorded, "Could not copy from: ");
      // Reached only if the copy was accepted. It records a failure without throwing, so the
      // handler below does not see it.
      ADD_FAILURE() << "copied with a recorded size of " << recorded;
    } catch (const ShellError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Could not copy from: the file changed while it was copied (its recorded size is " +
                    std::to_string(recorded) + " bytes)");
    }
  }
}

}  // namespace
}  // namespace veldrun::shell
