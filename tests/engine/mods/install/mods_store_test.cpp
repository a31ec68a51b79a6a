/*
 * Covers who may open the mods folder, how opening cleans up after an interrupted installation,
 * and how work folders and mod folders are named. The cleanup test lays out the folders a killed
 * installation could leave, opens the store once and compares the whole tree. The marker file
 * tells an unfinished target from a finished one, which decides between the target and its backup.
 */
#include "engine/mods/install/mods_store.h"

#include <gtest/gtest.h>

#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/mods_fixtures.h"
#include "support/file_fixtures.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

constexpr const char* kUuid = "0f8fad5b-d9cb-469f-a165-70867728950e";

TEST(ModsStore, OneInstallationAtATime) {
  testing::ModsStorage storage;
  std::unique_ptr<ModsStore> first = storage.open();
  EXPECT_THROW(storage.open(), InstallBusyError);
  first.reset();
  EXPECT_NO_THROW(storage.open());
}

// What an installation killed at any moment leaves, and what the next
// opening makes of it: the old installation or the new one, never a mixture.
TEST(ModsStore, OpeningTidiesWhatAnInterruptedInstallationLeft) {
  const std::string backup = std::string(kBackupPrefix) + "my-mod-" + kUuid + "-0";
  const Tree old{{"rules.ini", "old"}, {kMetadataFile, "{}"}};
  const Tree fresh{{"rules.ini", "new"}, {kMetadataFile, "{}"}};
  Tree marked = fresh;
  marked[kImportMarkerFile] = "{}";
  struct Case {
    const char* what;
    std::optional<Tree> target;
    std::optional<Tree> backup;
    std::optional<Tree> expected;  // of "my-mod" afterwards
  };
  // A missing target or a marked one gives way to the backup. A target without the marker is
  // complete, so it stays and the backup goes. With no backup there is nothing to return to, and
  // the marked folder stays as it is, marker included.
  const Case cases[] = {
      {"killed between the two moves", std::nullopt, old, old},
      {"killed before the marker went", marked, old, old},
      {"killed after the marker went", fresh, old, fresh},
      {"a first installation killed before the marker went", marked, std::nullopt, marked},
  };
  for (bool moves : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (moves ? "" : ", without folder moves"));
      testing::ModsStorage storage;
      auto write = [&](const std::string& folder, const Tree& tree) {
        for (const auto& [path, bytes] : tree) testing::writeFile(storage.mods() / folder / path, bytes);
      };
      if (c.target) write("my-mod", *c.target);
      if (c.backup) write(backup, *c.backup);
      write(std::string(kStagingPrefix) + "my-mod-" + kUuid + "-0", {{kImportMarkerFile, "{}"}});
      write(std::string(kExtractionPrefix) + kUuid, {{"a.ini", "a"}});
      // Shares the beginning of the work names but is none of them, so it must survive.
      write(".ra2-import-notes", {{"a.txt", "kept"}});
      // The store is closed again at once, but its lock file stays behind, so the expected tree
      // lists it.
      storage.open({.folderMoves = moves});
      Tree after = testing::snapshotTree(storage.mods());
      Tree expected{
          {".ra2-import-lock", ""}, {".ra2-import-notes/", ""}, {".ra2-import-notes/a.txt", "kept"}};
      if (c.expected) {
        expected["my-mod/"] = "";
        for (const auto& [path, bytes] : *c.expected) expected["my-mod/" + path] = bytes;
      }
      EXPECT_EQ(after, expected);
    }
  }
}

TEST(WorkNames, BackupNamesGiveTheirTarget) {
  // Both the target and the UUID contain dashes, so the UUID and the counter have to be taken off
  // the end: without them and the prefix, "a-b-c" is left.
  EXPECT_EQ(backupTarget(std::string(kBackupPrefix) + "a-b-c-" + kUuid + "-12"), "a-b-c");
  EXPECT_EQ(backupTarget(std::string(".RA2-IMPORT-BACKUP-") + "x-" + kUuid + "-0"), "x");
  EXPECT_EQ(backupTarget(std::string(kBackupPrefix) + "x-" + kUuid), std::nullopt);
  EXPECT_EQ(backupTarget(std::string(kBackupPrefix) + "x-not-a-uuid-0"), std::nullopt);
  EXPECT_EQ(backupTarget(std::string(kStagingPrefix) + "x-" + kUuid + "-0"), std::nullopt);
}

TEST(WorkNames, SlugsFollowTheFolderNameRule) {
  // Spaces, dots and other unusable characters collapse into one dash and none stays at either
  // end, while an underscore is kept. The two bytes \xC3\xA9 and the space after them become the
  // single dash in "caf-mod".
  const std::pair<const char*, const char*> cases[] = {
      {"  My Mod  ", "my-mod"},
      {"Mental--Omega 3.3", "mental-omega-3-3"},
      {"-a-", "a"},
      {"a_b", "a_b"},
      {"!!!", "imported-mod"},
      {"Caf\xC3\xA9 mod", "caf-mod"},
  };
  for (const auto& [text, slug] : cases) EXPECT_EQ(folderSlug(text), slug) << text;
}

}  // namespace
}  // namespace veldrun::mods
