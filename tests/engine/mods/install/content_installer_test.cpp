/*
 * Installs content from in-memory sources into a temporary mods folder and checks the stored
 * files, the metadata beside them and the summary returned. A source gives names, declared sizes
 * and a reader per file; the installer checks them, builds a staging folder and then commits it,
 * by moving folders or by copying. Replacing an installed mod needs confirmReplace to agree. A
 * refusal or failure must leave the mods folder as it was, which expectRefused() checks with a
 * snapshot before and after.
 */
#include "engine/mods/install/content_installer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/mods/install/content_metadata.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/mods_fixtures.h"
#include "engine/storage/real_file_system_dir.h"
#include "support/memory_content_source.h"
#include "support/test_files.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;
using testing::memoryContentSource;
using testing::snapshotTree;

class ContentInstallerTest : public ::testing::Test {
 protected:
  std::optional<InstallSummary> install(const ContentSource& source, InstallRequest request = {}) {
    if (!request.confirmReplace) request.confirmReplace = [](const std::string&) { return true; };
    return installContentSource(*store_, source, request);
  }
  InstallSummary installFiles(const Files& files, const std::string& name) {
    // An empty result stands for a declined replacement; the default answer agrees, so the value
    // is taken unchecked.
    return *install(memoryContentSource(files, "directory", name));
  }
  nlohmann::json metadataOf(const std::string& folder) const {
    return nlohmann::json::parse(testing::readTestFile(storage_.mods() / folder / kMetadataFile));
  }
  // Fails the test unless the installation fails with `message` and leaves
  // the mods folder exactly as it was.
  void expectRefused(const ContentSource& source, const std::string& message, InstallRequest request = {}) {
    auto before = snapshotTree(storage_.mods());
    try {
      install(source, std::move(request));
      ADD_FAILURE() << "installed";
    } catch (const Error& e) {
      EXPECT_EQ(e.what(), message);
    }
    EXPECT_EQ(snapshotTree(storage_.mods()), before);
  }

  testing::ModsStorage storage_;
  std::unique_ptr<ModsStore> store_ = storage_.open();
};

TEST_F(ContentInstallerTest, InstallsAFolderWithItsMetadataAndNoMarker) {
  // The source name yields three values: the id is the slug "my-mod", the display name is trimmed
  // to "My Mod!", and the metadata keeps the name untouched, spaces included. rulesmd.ini makes
  // both profiles "yr", where rules.ini in the next test gives "ra2".
  InstallSummary summary =
      installFiles({{"rulesmd.ini", "[General]"}, {"Art/unit.shp", "shp"}}, "  My Mod! ");
  EXPECT_EQ(summary.id, "my-mod");
  EXPECT_EQ(summary.name, "My Mod!");
  EXPECT_EQ(summary.version, "imported");
  EXPECT_EQ(summary.runtimeProfile, "yr");
  EXPECT_EQ(summary.baseProfile, "yr");
  EXPECT_FALSE(summary.replaced);

  EXPECT_EQ(snapshotTree(storage_.mods() / "my-mod").size(), 4u);  // two files, Art/, the metadata
  EXPECT_FALSE(fs::exists(storage_.mods() / "my-mod" / kImportMarkerFile));
  EXPECT_TRUE(testing::workFoldersIn(storage_.mods()).empty());
  nlohmann::json metadata = metadataOf("my-mod");
  EXPECT_EQ(metadata["schemaVersion"], 1);
  EXPECT_EQ(metadata["id"], "my-mod");
  EXPECT_EQ(metadata["sourceName"], "  My Mod! ");
  EXPECT_EQ(metadata["sourceKind"], "directory");
  EXPECT_EQ(metadata["extensions"], nlohmann::json::array());
  EXPECT_TRUE(isIsoTime(metadata["importedAt"]));
  ASSERT_EQ(metadata["files"].size(), 2u);
  EXPECT_EQ(metadata["files"][0]["path"], "Art/unit.shp");
  EXPECT_EQ(metadata["files"][0]["size"], 3);
  // SHA-256 of "shp".
  EXPECT_EQ(metadata["files"][0]["sha256"],
            "ffae9b9adbe4a1b45be6fcd8ae9685f37ad25d93a1906c8fa770face7ffaf43f");
  RealFileSystemDir read(storage_.mods() / "my-mod");
  EXPECT_EQ(read.getRawFile("art/UNIT.shp").readAsString(), "shp");
}

TEST_F(ContentInstallerTest, ProfilesComeFromTheFilesOrTheGivenMetadata) {
  struct Case {
    Files files;
    nlohmann::json metadata;
    const char* runtime;
    const char* base;
    std::vector<std::string> extensions;
  };
  // Without metadata the file names decide: rulesmo.ini gives "mental-omega" on base "yr" with the
  // extension "ares". A given "profile" sets both profiles, the two separate keys set one each,
  // and the 3 among the extensions is dropped because it is not a string. The JSON library turns a
  // braced list of key and value pairs into an object and {"ares", 3} into an array.
  const Case cases[] = {
      {{{"rules.ini", "x"}, {"mission.ini", "x"}}, nlohmann::json::object(), "ra2", "ra2", {}},
      {{{"rulesmo.ini", "x"}}, nlohmann::json::object(), "mental-omega", "yr", {"ares"}},
      {{{"rules.ini", "x"}}, {{"profile", "yr"}}, "yr", "yr", {}},
      {{{"rules.ini", "x"}}, {{"baseProfile", "yr"}, {"runtimeProfile", "ra2"}}, "ra2", "yr", {}},
      {{{"rules.ini", "x"}}, {{"extensions", {"ares", 3}}}, "ra2", "ra2", {"ares"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    InstallRequest request;
    request.metadata = c.metadata;
    // A new name per case keeps each one a first installation, so nothing from the case before is
    // replaced.
    InstallSummary summary =
        *install(memoryContentSource(c.files, "directory", "case" + std::to_string(n++)), request);
    EXPECT_EQ(summary.runtimeProfile, c.runtime);
    EXPECT_EQ(summary.baseProfile, c.base);
    EXPECT_EQ(summary.extensions, c.extensions);
  }
  InstallRequest bad;
  bad.metadata = {{"runtimeProfile", "ts"}};
  expectRefused(memoryContentSource({{"a.ini", "x"}}, "directory", "bad"),
                "Imported content metadata contains an invalid runtime profile", bad);
}

TEST_F(ContentInstallerTest, RefusesContentThatCannotBeInstalledSafely) {
  struct Case {
    Files files;
    const char* message;
  };
  // Names are compared without regard to case, and a collision message quotes the later path:
  // "a/b.ini" makes "a" a folder, so the file "A" is refused, and the reverse order fails as a
  // file/directory collision.
  const Case cases[] = {
      {{{"../x.ini", "x"}}, "Unsafe game path: \"../x.ini\""},
      {{{"/etc/x.ini", "x"}}, "Absolute game path is not allowed: \"/etc/x.ini\""},
      {{{"a/b:c.ini", "x"}}, "Unsafe game path: \"a/b:c.ini\""},
      {{{".RA2-content.json", "{}"}}, "Imported content uses a reserved path: \".RA2-content.json\""},
      {{{".ra2-importing", "{}"}}, "Imported content uses a reserved path: \".ra2-importing\""},
      // Storage would read these as pieces of "x.mix".
      {{{"x.mix.part000", "x"}}, "Imported content uses a reserved path: \"x.mix.part000\""},
      {{{"art/x.part12", "x"}}, "Imported content uses a reserved path: \"art/x.part12\""},
      {{{"Rules.ini", "a"}, {"rules.INI", "b"}}, "Duplicate imported content path: \"rules.INI\""},
      {{{"a/b.ini", "a"}, {"A", "b"}}, "Imported content contains a path collision: \"A\""},
      {{{"a", "a"}, {"A/b.ini", "b"}}, "Imported content contains a file/directory collision: \"A/b.ini\""},
      {{}, "The selected content contains no readable files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    expectRefused(memoryContentSource(c.files, "directory", "bad"), c.message);
  }
  ContentSource huge = memoryContentSource({{"a.ini", "x"}}, "directory", "bad");
  // Changes the declared size alone; the file still has one byte, so the refusal must come from
  // the number itself.
  huge.files[0].size = uint64_t{1} << 53;
  expectRefused(huge, "Imported content has an invalid size: \"a.ini\"");
  // A nested file that only looks like the metadata is ordinary content.
  EXPECT_NO_THROW(installFiles({{"docs/.ra2-content.json", "{}"}}, "nested"));
}

TEST_F(ContentInstallerTest, SourcesThatLieAboutTheirBytesLeaveNothingBehind) {
  // An older installation is in place first, so the snapshots in expectRefused() also show that it
  // survives each failed replacement.
  installFiles({{"rules.ini", "old"}}, "mod");
  ContentSource shorter = memoryContentSource({{"rules.ini", "new"}}, "directory", "mod");
  shorter.files[0].size = 4;
  expectRefused(shorter, "\"rules.ini\" ended after 3 of its 4 bytes");
  ContentSource longer = memoryContentSource({{"rules.ini", "new"}}, "directory", "mod");
  longer.files[0].size = 2;
  expectRefused(longer, "\"rules.ini\" holds more than its 2 bytes");
  // Zero is a size like any other.
  ContentSource empty = memoryContentSource({{"rules.ini", "new"}}, "directory", "mod");
  empty.files[0].size = 0;
  expectRefused(empty, "\"rules.ini\" holds more than its 0 bytes");

  ContentSource failing = memoryContentSource({{"a.ini", "a"}, {"b.ini", "b"}}, "directory", "mod");
  // Copied before openFile is replaced; the new function must call the original, not itself.
  auto open = failing.openFile;
  failing.openFile = [open](const std::string& path) -> ContentChunkReader {
    if (path == "b.ini") throw IOError("the disk went away");
    return open(path);
  };
  expectRefused(failing, "the disk went away");
  EXPECT_EQ(testing::readTestFile(storage_.mods() / "mod" / "rules.ini"), "old");
}

TEST_F(ContentInstallerTest, ReplacingAnInstalledModNeedsConsent) {
  installFiles({{"rules.ini", "first"}}, "Same Source");
  auto before = snapshotTree(storage_.mods());
  InstallRequest decline;
  std::vector<std::string> asked;
  decline.confirmReplace = [&](const std::string& folder) {
    asked.push_back(folder);
    return false;
  };
  // Declining gives an empty result without an error, and the question names the target folder,
  // not the source.
  EXPECT_FALSE(install(memoryContentSource({{"rules.ini", "second"}}, "directory", "Same Source"), decline));
  EXPECT_EQ(asked, std::vector<std::string>{"same-source"});
  EXPECT_EQ(snapshotTree(storage_.mods()), before);

  // The same source again replaces its folder instead of making a second one.
  InstallSummary again = installFiles({{"rules.ini", "second"}, {"extra.ini", "e"}}, "Same Source");
  EXPECT_EQ(again.id, "same-source");
  EXPECT_TRUE(again.replaced);
  EXPECT_EQ(testing::readTestFile(storage_.mods() / "same-source" / "rules.ini"), "second");
  // A folder of that name not installed from this source is kept beside.
  fs::create_directory(storage_.mods() / "other");
  // The folder is empty, so nothing in it ties it to this source, and it is not replaced even
  // though the default answer would agree.
  EXPECT_EQ(installFiles({{"rules.ini", "other"}}, "Other").id, "other-2");
  // A requested name is reused in the spelling it has.
  fs::create_directory(storage_.mods() / "Named");
  InstallRequest named;
  // An explicit name works differently: the existing "Named" is taken over although it was not
  // installed from this source.
  named.folderName = "named";
  EXPECT_EQ(install(memoryContentSource({{"rules.ini", "n"}}, "directory", "x"), named)->id, "Named");
  EXPECT_EQ(installFiles({{"a.ini", "a"}}, "!!!").id, "imported-mod");
}

TEST_F(ContentInstallerTest, LargeFilesAreStoredAsPartsAndReadBackWhole) {
  // Parts of 1 KiB here; 256 MiB in storage.
  std::string oddSize(2560, 'a'), exactMultiple(2048, 'b');
  // Multiplying by the odd 7 runs through all 256 byte values, so zero and high bytes are stored
  // and read back too.
  for (size_t i = 0; i < oddSize.size(); ++i) oddSize[i] = static_cast<char>(i * 7);
  installFiles({{"big.mix", oddSize}, {"exact.mix", exactMultiple}, {"small.ini", std::string(1024, 's')}},
               "big");
  fs::path folder = storage_.mods() / "big";
  EXPECT_EQ(fs::file_size(folder / "big.mix.part000"), 1024u);
  EXPECT_EQ(fs::file_size(folder / "big.mix.part001"), 1024u);
  EXPECT_EQ(fs::file_size(folder / "big.mix.part002"), 512u);
  EXPECT_EQ(fs::file_size(folder / "exact.mix.part002"), 0u);  // a new part begins when one is full
  EXPECT_FALSE(fs::exists(folder / "exact.mix.part003"));
  // Exactly one part long and still stored under its own name: splitting starts above that size.
  EXPECT_EQ(fs::file_size(folder / "small.ini"), 1024u);
  RealFileSystemDir read(folder, false, 1024);
  EXPECT_EQ(read.getRawFile("big.mix").readAsString(), oddSize);
  EXPECT_EQ(read.getRawFile("exact.mix").readAsString(), exactMultiple);
  EXPECT_EQ(metadataOf("big")["files"][0]["size"], 2560);
}

TEST_F(ContentInstallerTest, FoldersKeepTheSpellingOfTheirFirstFile) {
  installFiles({{"Art/a.shp", "a"}, {"art/b.shp", "b"}, {"ART/sub/c.shp", "c"}}, "spelled");
  auto tree = snapshotTree(storage_.mods() / "spelled");
  EXPECT_TRUE(tree.contains("Art/a.shp"));
  EXPECT_TRUE(tree.contains("Art/b.shp"));
  EXPECT_TRUE(tree.contains("Art/sub/c.shp"));
  // Snapshots list folders with a trailing slash, so this asks for a second folder in another
  // spelling.
  EXPECT_FALSE(tree.contains("art/"));
}

// A failure after the staging folder is complete, at each step of the
// commit, with folder moves and with copies: the installed mod stays byte
// for byte and no work folder is left.
TEST_F(ContentInstallerTest, AFailingCommitRestoresThePriorInstallation) {
  for (bool moves : {true, false}) {
    for (const char* failAt : {"Verifying content...", "Backing up the installed content...",
                               "Committing content...", "Finalising content..."}) {
      SCOPED_TRACE(std::string(moves ? "moves, " : "copies, ") + failAt);
      // Two stores cannot be open on the same folder, and the assignment alone would open the new
      // one before dropping the old, so the old one must go first.
      store_.reset();
      store_ = storage_.open({.partSize = 1024, .folderMoves = moves});
      // With parts of 1024 the old big.mix takes three files and the new one of 5000 bytes takes
      // five, so a partial restore would show up as missing or left-over parts.
      installFiles({{"rules.ini", "old"}, {"big.mix", std::string(3000, 'o')}, {"Art/a.shp", "a"}}, "Mod");
      auto before = snapshotTree(storage_.mods());
      InstallRequest request;
      request.progress = [&](const std::string& text) {
        // Throwing from the progress callback stops the commit at the named step. If no step
        // reports this text, the installation succeeds and expectRefused() fails the test.
        if (text == failAt) throw IOError("stopped at " + text);
      };
      expectRefused(memoryContentSource({{"rules.ini", "new"}, {"big.mix", std::string(5000, 'n')}},
                                        "directory", "Mod"),
                    std::string("stopped at ") + failAt, request);
      EXPECT_EQ(snapshotTree(storage_.mods()), before);
      // Clears the folder so that the next round begins with a first installation again.
      fs::remove_all(storage_.mods() / "mod");
    }
  }
}

TEST_F(ContentInstallerTest, CopyCommitsReplaceEveryOldPiece) {
  store_.reset();
  store_ = storage_.open({.partSize = 1024, .folderMoves = false});
  // 3000 bytes leave three part files. If one survived next to the 9-byte BIG.MIX, storage could
  // still take it for a piece of a split file, so a copying commit has to remove the old pieces as
  // well as write the new files.
  installFiles({{"big.mix", std::string(3000, 'o')}, {"gone.ini", "g"}, {"Old/x.shp", "x"}}, "Mod");
  installFiles({{"BIG.MIX", "now small"}, {"new.ini", "n"}}, "Mod");
  auto tree = snapshotTree(storage_.mods() / "mod");
  // Holds the time of the import, so its text cannot be compared with a fixed value.
  tree.erase(kMetadataFile);
  EXPECT_EQ(tree, (std::map<std::string, std::string>{{"BIG.MIX", "now small"}, {"new.ini", "n"}}));
  EXPECT_TRUE(testing::workFoldersIn(storage_.mods()).empty());
}

}  // namespace
}  // namespace veldrun::mods
