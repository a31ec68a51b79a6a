/*
 * Checks how mod folders are listed, looked up and deleted, using real files in a temporary
 * storage folder. The tests lay out folders, loose files and links, then list and look up by
 * storage root, while deletion goes through an opened ModsStore. Lookup and deletion match a
 * folder's name without regard to case, and neither treats a symbolic link as a mod.
 */
#include "engine/mods/library/local_mods.h"

#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/library/mod_verification.h"
#include "engine/mods/mods_fixtures.h"
#include "support/file_fixtures.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;

class LocalModsTest : public ::testing::Test {
 protected:
  void folder(const std::string& name, const std::map<std::string, std::string>& files) {
    fs::create_directories(storage_.mods() / name);
    for (const auto& [path, bytes] : files) testing::writeFile(storage_.mods() / name / path, bytes);
  }
  testing::ModsStorage storage_;
};

TEST_F(LocalModsTest, ListsModFoldersWithTheirMetadataAndNothingElse) {
  folder("plain", {{"rules.ini", "x"}});
  // The id is taken from the folder name, so ID=ignored has no effect, and the ftp website is
  // dropped.
  folder("meta", {{"modbw.ini", "[General]\nID=ignored\nName=Zeta Mod\nVersion=2\nWebsite=ftp://nope"}});
  folder("installed", {{kMetadataFile, R"({"name": "Alpha", "version": "1", "baseProfile": "yr",
                                          "runtimeProfile": "mental-omega", "extensions": ["ares", 4]})"}});
  // The marker file beside the metadata is what makes this mod count as incomplete; it is still
  // listed.
  folder("half", {{kMetadataFile, R"({"name": "Half"})"}, {kImportMarkerFile, "{}"}});
  folder(std::string(kStagingPrefix) + "x", {{"a", "a"}});
  folder(std::string(kExtractionPrefix) + "y", {{"a", "a"}});
  testing::writeFile(storage_.mods() / "loose.ini", "x");
  fs::create_directory_symlink(storage_.mods() / "plain", storage_.mods() / "linked");

  std::vector<LocalMod> mods = listLocalMods(storage_.root());
  std::vector<std::string> names;
  for (const LocalMod& mod : mods) names.push_back(mod.meta.id + ":" + mod.meta.name);
  // The order follows the display name with case ignored: a plain byte order would put "Zeta Mod"
  // before "plain".
  EXPECT_EQ(names, (std::vector<std::string>{"installed:Alpha", "half:Half", "plain:plain", "meta:Zeta Mod"}));
  EXPECT_TRUE(mods[0].meta.supported);
  EXPECT_EQ(mods[0].meta.runtimeProfile, "mental-omega");
  EXPECT_EQ(mods[0].meta.extensions, (std::vector<std::string>{"ares"}));
  EXPECT_TRUE(mods[1].incomplete);
  EXPECT_FALSE(mods[2].meta.supported);
  EXPECT_EQ(mods[3].meta.version, "2");
  EXPECT_FALSE(mods[3].meta.website);

  EXPECT_EQ(findModFolder(storage_.root(), "PLAIN"), "plain");
  for (const char* bad : {"linked", "loose.ini", "../storage", ".ra2-import-staging-x", ""})
    EXPECT_EQ(findModFolder(storage_.root(), bad), std::nullopt) << bad;
}

TEST_F(LocalModsTest, DeletingTakesOneSafeNameAndNeverFollowsALink) {
  testing::TempDir outside;
  testing::writeFile(outside / "keep.txt", "keep");
  folder("victim", {{"a.ini", "a"}});
  // This link sits inside the folder to be deleted. Removal has to take the link itself and leave
  // its target, which the keep.txt check at the end proves.
  fs::create_directory_symlink(outside.path(), storage_.mods() / "victim" / "escape");
  fs::create_directory_symlink(outside.path(), storage_.mods() / "linked");
  std::unique_ptr<ModsStore> store = storage_.open();
  for (const char* bad : {"../victim", "victim/a", "", ".ra2-import-lock"})
    EXPECT_THROW(deleteModFiles(*store, bad), Error) << bad;
  deleteModFiles(*store, "linked");  // a link is no mod folder: nothing happens
  EXPECT_TRUE(fs::exists(fs::symlink_status(storage_.mods() / "linked")));
  deleteModFiles(*store, "VICTIM");
  EXPECT_FALSE(fs::exists(storage_.mods() / "victim"));
  EXPECT_EQ(testing::readTestFile(outside / "keep.txt"), "keep");
  // The folder is already gone here, so deleting a valid but absent name must do nothing instead
  // of throwing.
  EXPECT_NO_THROW(deleteModFiles(*store, "victim"));
}

}  // namespace
}  // namespace veldrun::mods
