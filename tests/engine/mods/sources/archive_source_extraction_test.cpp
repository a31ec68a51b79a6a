/*
 * Packs small zip and 7z archives, extracts them through a real ModsStore and compares the
 * resulting files or the exact error text. An extracted source reads from a work folder inside the
 * mods folder, so it stays usable until dispose() removes that folder. Failed extractions must
 * leave no work folder behind, which the failure() helper checks each time it catches an error.
 */
#include "engine/mods/sources/archive_source_extraction.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/mods/mods_fixtures.h"
#include "engine/mods/sources/archive_files_source.h"
#include "support/zip_fixture.h"

namespace veldrun::mods {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// Writes a 7z file directly with libarchive. It returns void because ASSERT_EQ can only be used in
// a function without a return value.
void write7z(const fs::path& path, const Files& files) {
  archive* out = archive_write_new();
  archive_write_set_format_7zip(out);
  ASSERT_EQ(archive_write_open_filename(out, path.c_str()), ARCHIVE_OK);
  for (const auto& [name, data] : files) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size has to be set before the header is written, since libarchive takes the entry's
    // length from it and accepts no more data than that.
    archive_entry_set_size(entry, static_cast<la_int64_t>(data.size()));
    archive_write_header(out, entry);
    archive_write_data(out, data.data(), data.size());
    archive_entry_free(entry);
  }
  archive_write_close(out);
  archive_write_free(out);
}

// The members are built in order, so storage_ exists before store_ opens on it, and store_ is
// destroyed before the folders are.
class ArchiveExtractionTest : public ::testing::Test {
 protected:
  fs::path zip(const std::string& name, const Files& files) {
    testing::ZipFixture fixture;
    for (const auto& [path, data] : files) fixture.file(path, data);
    fs::path path = dir_ / name;
    fixture.write(path);
    return path;
  }
  // The callback keeps the caller's pointer, so the progress vector must outlive any call to it.
  // Without a vector, no callback is set.
  ContentSource extract(const std::vector<fs::path>& archives, std::vector<std::string>* progress = nullptr) {
    ArchiveExtractionOptions options;
    if (progress) options.progress = [progress](const std::string& text) { progress->push_back(text); };
    return extractArchiveSource(*store_, archiveFilesSource(archives), options);
  }
  // Returns the error text of an extraction that is expected to fail. A successful one yields
  // "(extracted)", which matches none of the expected messages, so the comparison in the test
  // fails.
  std::string failure(const std::vector<fs::path>& archives) {
    try {
      extract(archives);
    } catch (const Error& e) {
      EXPECT_TRUE(testing::workFoldersIn(storage_.mods()).empty()) << e.what();
      return e.what();
    }
    return "(extracted)";
  }
  // Reads each listed file back through the source, so it must run before dispose().
  static std::map<std::string, std::string> contents(const ContentSource& source) {
    std::map<std::string, std::string> files;
    for (const ContentSourceFile& file : source.files) files[file.path] = source.readFile(file.path).readAsString();
    return files;
  }
  // The files extracted from `archives`, the extraction folder removed again.
  std::map<std::string, std::string> extracted(const std::vector<fs::path>& archives) {
    ContentSource source = extract(archives);
    std::map<std::string, std::string> files = contents(source);
    source.dispose();
    return files;
  }

  testing::TempDir dir_;
  testing::ModsStorage storage_;
  std::unique_ptr<ModsStore> store_ = storage_.open();
};

TEST_F(ArchiveExtractionTest, ExtractsIntoTheModsFolderAndDropsASharedTopFolder) {
  std::vector<std::string> progress;
  ContentSource source = extract({zip("mod.zip", {{"My Mod/rules.ini", "r"}, {"My Mod/Art/a.shp", "a"}})}, &progress);
  EXPECT_EQ(source.kind, "archives");
  EXPECT_EQ(source.name, "mod.zip");
  // Both paths lie under "My Mod", so that folder is dropped, while "Art" below it stays.
  EXPECT_EQ(contents(source), (std::map<std::string, std::string>{{"Art/a.shp", "a"}, {"rules.ini", "r"}}));
  // The bytes wait in a work folder of the mods folder, not in memory.
  std::vector<std::string> work = testing::workFoldersIn(storage_.mods());
  ASSERT_EQ(work.size(), 1u);
  EXPECT_TRUE(work[0].starts_with(kExtractionPrefix));
  EXPECT_EQ(progress.front(), "Preparing 1 archive for import...");
  EXPECT_EQ(progress.back(), "Prepared 2 extracted files for import...");
  source.dispose();
  EXPECT_TRUE(testing::workFoldersIn(storage_.mods()).empty());
  EXPECT_THROW(source.openFile("rules.ini"), Error);

  // Files at different depths share no top folder; nothing is dropped.
  EXPECT_EQ(extracted({zip("two.zip", {{"Mod/rules.ini", "r"}, {"readme.txt", "t"}})}),
            (std::map<std::string, std::string>{{"Mod/rules.ini", "r"}, {"readme.txt", "t"}}));
}

TEST_F(ArchiveExtractionTest, ReadsSevenZipAndRefusesAFormatItsNameDoesNotSay) {
  write7z(dir_ / "mod.7z", {{"rules.ini", "seven"}});
  EXPECT_EQ(extracted({dir_ / "mod.7z"}), (std::map<std::string, std::string>{{"rules.ini", "seven"}}));
  // The bytes are still a valid 7z archive; only the extension changes. The refusal therefore
  // comes from the mismatch between name and content, unlike junk.zip, which cannot be read at
  // all.
  fs::copy_file(dir_ / "mod.7z", dir_ / "seven.zip");
  EXPECT_EQ(failure({dir_ / "seven.zip"}), "Unsupported archive format in \"seven.zip\"");
  testing::writeFile(dir_ / "junk.zip", "not an archive at all");
  EXPECT_EQ(failure({dir_ / "junk.zip"}), "Archive \"junk.zip\" is invalid or unreadable");
  testing::writeFile(dir_ / "mod.tar", "x");
  EXPECT_EQ(failure({dir_ / "mod.tar"}), "Unsupported archive format: \"mod.tar\"");
}

TEST_F(ArchiveExtractionTest, ArchivesMayNotOverlap) {
  struct Case {
    Files first, second;
    const char* message;
  };
  // The cases are the same file spelled in different case, a file in the first archive against a
  // folder in the second, and the reverse. The extra b.ini and c.ini lie at the top level, so
  // "art" is not a top folder shared by its whole archive, the kind the first test sees dropped.
  const Case cases[] = {
      {{{"rules.ini", "a"}}, {{"Rules.INI", "b"}}, "Archive path collision \"Rules.INI\" appears in \"a.zip\" and \"b.zip\""},
      {{{"art", "a"}}, {{"art/x.shp", "b"}, {"b.ini", "b"}},
       "Archive path collision \"art\" from \"a.zip\" conflicts with directory \"art\" from \"b.zip\""},
      {{{"art/x.shp", "a"}, {"b.ini", "b"}}, {{"ART", "b"}, {"c.ini", "c"}},
       "Archive path collision \"ART\" from \"b.zip\" conflicts with directory from \"a.zip\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(failure({zip("a.zip", c.first), zip("b.zip", c.second)}), c.message);
  }
  // Archives without clashing paths merge into one source, named after the first archive in the
  // list.
  ContentSource both = extract({zip("a.zip", {{"a.ini", "a"}}), zip("b.zip", {{"b/c.ini", "c"}, {"d.ini", "d"}})});
  EXPECT_EQ(both.name, "a.zip");
  EXPECT_EQ(contents(both), (std::map<std::string, std::string>{{"a.ini", "a"}, {"b/c.ini", "c"}, {"d.ini", "d"}}));
  both.dispose();
}

TEST_F(ArchiveExtractionTest, TheSourceItselfIsChecked) {
  ContentSource folder;
  folder.kind = "directory";
  EXPECT_THROW(extractArchiveSource(*store_, folder), ContentRefusedError);
  fs::path archive = zip("a.zip", {{"a.ini", "a"}});
  // Needs a file system that tells A.ZIP from a.zip. The two paths are different files there, yet
  // they count as duplicates because their names differ only in case.
  fs::copy_file(archive, dir_ / "A.ZIP");
  EXPECT_EQ(failure({archive, dir_ / "A.ZIP"}), "Duplicate archive path \"A.ZIP\" and \"a.zip\"");
  // The only entry is a folder, which does not count as a file to import.
  EXPECT_EQ(failure({zip("folders.zip", {{"a/", ""}})}), "Archive \"folders.zip\" contains no readable files");
}

}  // namespace
}  // namespace veldrun::mods
