/*
 * Imports small zip archives built on the spot into a temporary mods folder and checks which
 * folder appears there, which id comes back and which archives are turned away. Each archive is
 * written to the fixture's temp dir and passed to importModArchive together with the store opened
 * on that mods folder. Refused archives go through refusal(), which also checks that the mods
 * folder did not change.
 */
#include "engine/mods/archive_import/mod_archive_importer.h"

#include <gtest/gtest.h>

#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/mods_fixtures.h"
#include "support/file_fixtures.h"
#include "support/zip_fixture.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;

std::string modbw(const std::string& id, const std::string& version = "1.0") {
  return "[General]\nID=" + id + "\nName=The " + id + "\nVersion=" + version + "\n";
}

class ModArchiveImporterTest : public ::testing::Test {
 protected:
  // With the default name each call writes to the same path, so import an archive before building
  // the next one.
  ModArchive archive(const testing::ZipFixture& fixture, const std::string& name = "mod.zip") {
    fs::path path = dir_ / name;
    fixture.write(path);
    ModArchive archive;
    archive.file = path;
    archive.name = name;
    return archive;
  }
  ModMeta catalogueEntry(const std::string& id) {
    ModMeta entry;
    entry.id = id;
    entry.name = id;
    // Differs from the 1.0 that modbw() writes by default, so a test can tell whether the version
    // came from the catalogue or the archive.
    entry.version = "9.9";
    return entry;
  }
  // Returns the text of the Error an import throws, after comparing the mods folder with its state
  // before. An import that does not throw gives "(imported)", so a comparison with an expected
  // message fails and shows why.
  std::string refusal(const ModArchive& archive) {
    auto before = testing::snapshotTree(storage_.mods());
    try {
      importModArchive(*store_, archive);
    } catch (const Error& e) {
      EXPECT_EQ(testing::snapshotTree(storage_.mods()), before) << e.what();
      return e.what();
    }
    return "(imported)";
  }

  testing::TempDir dir_;
  testing::ModsStorage storage_;
  // Opened from storage_, so it must be declared after it; members are destroyed in reverse order,
  // which closes the store first.
  std::unique_ptr<ModsStore> store_ = storage_.open();
};

TEST_F(ModArchiveImporterTest, InstallsUnderTheIdOfItsModMetaAsEveryInstallation) {
  // The meta file below the archive's single top folder still names the mod.
  testing::ZipFixture fixture;
  fixture.file("Top/modbw.ini", modbw("Cool_Mod")).file("Top/rules.ini", "[General]");
  ModArchive cool = archive(fixture);
  // "cool_mod" must match the archive's "Cool_Mod": the ids are compared without regard to case,
  // and the folder takes the archive's spelling.
  cool.catalogueEntry = catalogueEntry("cool_mod");
  std::optional<ModMeta> meta = importModArchive(*store_, cool);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->id, "Cool_Mod");
  EXPECT_EQ(meta->version, "1.0");
  EXPECT_TRUE(fs::exists(storage_.mods() / "Cool_Mod" / "rules.ini"));
  EXPECT_TRUE(fs::exists(storage_.mods() / "Cool_Mod" / kMetadataFile));  // so the content library lists it

  EXPECT_EQ(refusal(cool), "A mod with the id \"Cool_Mod\" already exists");
  cool.update = true;
  EXPECT_TRUE(importModArchive(*store_, cool));
}

TEST_F(ModArchiveImporterTest, RefusesArchivesThatAreNotTheModAsked) {
  ModArchive other = archive(testing::ZipFixture().file("modbw.ini", modbw("other")));
  other.catalogueEntry = catalogueEntry("wanted");
  EXPECT_EQ(refusal(other), "The archive holds the mod \"other\", not the catalogue's \"wanted\"");
  EXPECT_EQ(refusal(archive(testing::ZipFixture().file("modbw.ini", "[General]\nName=x"))),
            "Mod meta file is invalid");
  EXPECT_EQ(refusal(archive(testing::ZipFixture().file("readme.txt", "hello"))),
            "Archive doesn't contain a valid mod");
}

TEST_F(ModArchiveImporterTest, AModWithoutMetaIsInstalledOnlyWhenTheUserAgrees) {
  ModArchive plain = archive(testing::ZipFixture().file("rules.ini", "[General]"));
  plain.confirmUnsupported = [] { return false; };
  auto before = testing::snapshotTree(storage_.mods());
  // A declined question gives an empty result, not an exception.
  EXPECT_FALSE(importModArchive(*store_, plain));
  EXPECT_EQ(testing::snapshotTree(storage_.mods()), before);

  plain.confirmUnsupported = [] { return true; };
  EXPECT_EQ(importModArchive(*store_, plain)->id, "imported-mod");
  // Names are free only when no entry of any spelling holds them: "Imported-Mod-1" is never replaced.
  fs::create_directory(storage_.mods() / "Imported-Mod-1");
  testing::writeFile(storage_.mods() / "Imported-Mod-1" / "keep.ini", "keep");
  // "imported-mod" went to the install above and "Imported-Mod-1" is occupied, which leaves number
  // 2.
  EXPECT_EQ(importModArchive(*store_, plain)->id, "imported-mod-2");
  EXPECT_EQ(testing::readTestFile(storage_.mods() / "Imported-Mod-1" / "keep.ini"), "keep");
  plain.catalogueEntry = catalogueEntry("listed");
  std::optional<ModMeta> listed = importModArchive(*store_, plain);
  EXPECT_EQ(listed->id, "listed");
  EXPECT_EQ(listed->version, "9.9");  // the catalogue's, as the archive names none
}

}  // namespace
}  // namespace veldrun::mods
