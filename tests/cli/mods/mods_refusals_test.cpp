// Crafted archives given to `veldrun mods install`: each is refused with
// exit code 2 and its message, and leaves the data folder exactly as it was
// (nothing written outside the mods folder, no work folder, the installed
// mod byte for byte).
#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <functional>

#include "cli/mods/mods_command_fixture.h"
#include "support/file_fixtures.h"
#include "support/rar5_fixture.h"
#include "support/zip_fixture.h"

namespace veldrun::testing {
namespace {

namespace fs = std::filesystem;

// An archive written by libarchive, for what the small ZIP writer cannot
// make: ZIP64 entry counts, tar with gzip.
void writeWithLibarchive(const fs::path& path, bool tarGz, size_t entries) {
  // The format and filter have to be chosen before the file is opened, since opening already sets
  // up the writers for them.
  archive* out = archive_write_new();
  if (tarGz) {
    archive_write_set_format_pax_restricted(out);
    archive_write_add_filter_gzip(out);
  } else {
    archive_write_set_format_zip(out);
  }
  fs::create_directories(path.parent_path());
  // A failed ASSERT returns from this helper only, so the calling case goes on and fails on its
  // own checks as well.
  ASSERT_EQ(archive_write_open_filename(out, path.c_str()), ARCHIVE_OK);
  for (size_t i = 0; i < entries; ++i) {
    archive_entry* entry = archive_entry_new();
    // The names f0.ini, f1.ini and so on are all different, which keeps the duplicate path check
    // out of these cases.
    archive_entry_set_pathname(entry, ("f" + std::to_string(i) + ".ini").c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size goes into the header before the data and must match the one byte written below.
    archive_entry_set_size(entry, 1);
    archive_write_header(out, entry);
    archive_write_data(out, "x", 1);
    archive_entry_free(entry);
  }
  // Closing writes the end of the archive, such as the ZIP central directory; without it the file
  // would be cut short.
  archive_write_close(out);
  archive_write_free(out);
}

// Writes crafted ZIP files into a folder beside data(), so the archives themselves never appear in
// the snapshots of the data folder.
class ModsRefusalTest : public ModsCommandTest {
 protected:
  fs::path zip(const std::string& name, const ZipFixture& fixture) const {
    fs::path path = dir_ / "archives" / name;
    // Needed on each call, because the test deletes the archives folder after every case.
    fs::create_directories(path.parent_path());
    fixture.write(path);
    return path;
  }
};

TEST_F(ModsRefusalTest, CraftedArchivesAreRefusedAndLeaveNothingBehind) {
  // An installed mod has to exist before the snapshot, so that a refused `--replace` has something
  // it could damage. It comes from a case.zip, the name that the crafted archives reuse.
  ZipFixture earlier;
  earlier.file("rules.ini", "[General]\nName=earlier").file("Art/unit.shp", "shp");
  Finished installed = veldrun({"mods", "install", zip("case.zip", earlier).string()});
  ASSERT_EQ(installed.exitCode, 0) << installed.output;

  // Puts off writing the archive until its case runs. Many cases share the name case.zip, so
  // writing them while the table is built would leave only the last one. The fixture is captured
  // by value because the temporary passed in is gone by the time the function is called.
  auto one = [&](const ZipFixture& fixture) {
    return std::function<std::vector<fs::path>()>(
        [&, fixture] { return std::vector{zip("case.zip", fixture)}; });
  };
  // The data is 12 bytes long but the entry declares 5, so the two cannot agree during extraction.
  ZipEntrySpec falseSize{.name = "rules.ini", .data = "twelve bytes", .declaredSize = 5};
  // 20 << 20 is 20,971,520 zero bytes, which deflate shrinks to a tiny fraction, so the archive on
  // disk looks harmlessly small.
  ZipEntrySpec bomb{.name = "bomb.mix", .data = std::string(20 << 20, '\0'), .deflate = true};
  ZipEntrySpec encrypted{.name = "rules.ini", .data = "secret", .encrypted = true};
  // Mode 0120777 is the symbolic link type 0120000 with permissions 0777, and the data is the
  // link's target. If the link were followed, "link/f.ini" would land in /tmp.
  ZipEntrySpec link{.name = "link", .data = "/tmp", .unixMode = 0120777};
  struct Case {
    const char* what;
    std::function<std::vector<fs::path>()> archives;
    std::string message;
  };
  const Case cases[] = {
      {"a dot-dot path", one(ZipFixture().file("../x.ini", "x")),
       "Unsafe archive path \"../x.ini\" in \"case.zip\""},
      {"an absolute path", one(ZipFixture().file("/etc/x.ini", "x")),
       "Unsafe archive path \"/etc/x.ini\" in \"case.zip\""},
      // The archive reader gives "\" as "/" already.
      {"a backslash dot-dot path", one(ZipFixture().file("..\\x.ini", "x")),
       "Unsafe archive path \"../x.ini\" in \"case.zip\""},
      {"a control character", one(ZipFixture().file("a\x01.ini", "x")),
       "Unsafe archive path \"a\x01.ini\" in \"case.zip\""},
      {"a link and a file through it", one(ZipFixture().add(link).file("link/f.ini", "x")),
       "Archive contains a symbolic link: \"link\""},
      {"a hard link",
       [&] {
         fs::path path = dir_ / "archives" / "case.rar";
         // The second entry has no data of its own and names a.ini as its target; the message must
         // blame b.ini, not the plain file before it.
         writeRar5(path, {{Rar5Entry::Kind::File, "a.ini", "a", ""},
                          {Rar5Entry::Kind::HardLink, "b.ini", "", "a.ini"}});
         return std::vector{path};
       },
       "Archive produced an unsupported entry: \"b.ini\""},
      {"two spellings of one name", one(ZipFixture().file("Rules.ini", "a").file("rules.ini", "b")),
       "Archive \"case.zip\" contains duplicate normalized path \"rules.ini\""},
      {"a file where a folder is needed", one(ZipFixture().file("a", "a").file("a/b", "b")),
       "Archive \"case.zip\" contains a file/directory collision at \"a\""},
      {"a name storage keeps for file parts", one(ZipFixture().file("ra2.mix.part000", "x")),
       "Imported content uses a reserved path: \"ra2.mix.part000\""},
      {"a false declared size", one(ZipFixture().add(falseSize)),
       "Archive extraction failed for \"case.zip\""},
      {"a compression bomb", one(ZipFixture().add(bomb)),
       "The selected archives exceed the safe extraction limit."},
      {"too many entries",
       [&] {
         fs::path path = dir_ / "archives" / "case.zip";
         // 100,001 entries are more than the 65,535 that the 16-bit count of a plain ZIP can hold,
         // so this archive needs the ZIP64 form.
         writeWithLibarchive(path, false, 100'001);
         return std::vector{path};
       },
       "The selected archives contain too many files."},
      {"an encrypted entry", one(ZipFixture().add(encrypted)), "Archive extraction failed for \"case.zip\""},
      {"a tar.gz named .zip",
       [&] {
         fs::path path = dir_ / "archives" / "case.zip";
         // Passing true writes a gzipped tar under the .zip name, so the extension and the bytes
         // disagree.
         writeWithLibarchive(path, true, 3);
         return std::vector{path};
       },
       "Unsupported archive format in \"case.zip\""},
      {"an empty archive", one(ZipFixture()), "Archive \"case.zip\" contains no entries"},
      {"two archives sharing a file",
       [&] {
         // The names differ only in case. Each archive is valid alone, so the collision can be
         // seen only by comparing the two.
         return std::vector{zip("a.zip", ZipFixture().file("rules.ini", "a")),
                            zip("b.zip", ZipFixture().file("RULES.INI", "b"))};
       },
       "Archive path collision \"RULES.INI\" appears in \"a.zip\" and \"b.zip\""},
  };
  // Taken once, after the first installation; a change made by one case would therefore also fail
  // the cases after it.
  const auto before = snapshotTree(data());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> arguments{"mods", "install", "--replace"};
    for (const fs::path& archive : c.archives()) arguments.push_back(archive.string());
    arguments.push_back("--json");
    Finished refused = veldrun(arguments);
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_EQ(lastJson(refused).value("error", ""), c.message);
    EXPECT_TRUE(snapshotTree(data()) == before) << "the data folder changed";
    // Clears the crafted files so that no archive is carried over into the next case.
    fs::remove_all(dir_ / "archives");
  }
}

}  // namespace
}  // namespace veldrun::testing
