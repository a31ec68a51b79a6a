/*
 * Imports mods from folders and ZIP archives through importModSource and checks the listed files,
 * the stored tree and the error texts. An import lands in a folder named by its token, which the
 * resource scheme reads from and deleteModImport removes. The fixture's failure helper also
 * compares the import folder before and after, so each refused import it runs is checked for
 * leftovers. The last test calls importedPathSegments directly, the function that splits a name
 * into folders and file or refuses it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>

#include "shell/mod_import/imported_path.h"
#include "shell/mod_import/mod_import.h"
#include "shell/scheme/resource_schemes.h"
#include "shell/shell_error.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"
#include "support/zip_fixture.h"

namespace veldrun::shell {
namespace {

namespace fs = std::filesystem;
using testing::readTree;
using testing::writeFile;
using testing::ZipEntrySpec;
using testing::ZipFixture;

class ModImportTest : public ::testing::Test {
 protected:
  // Holds one folder for each import, named by its token.
  fs::path imports() const { return dir_ / "data" / "ra2-mod-imports"; }

  ModImportResult import(const std::vector<fs::path>& paths, const std::string& kind) {
    std::vector<std::string> texts;
    for (const fs::path& path : paths) texts.push_back(path.string());
    return importModSource(appData_, texts, kind);
  }

  std::string failure(const std::vector<fs::path>& paths, const std::string& kind) {
    // Taken before the attempt because earlier imports of the same test may still be there; only a
    // change counts as a leftover.
    std::vector<std::string> before = testing::listingOrder(imports());
    try {
      import(paths, kind);
    } catch (const ShellError& e) {
      // A failed import leaves nothing behind.
      EXPECT_EQ(testing::listingOrder(imports()), before) << e.what();
      return e.what();
    }
    // Equal to no expected message, so an import that went through by mistake fails the caller's
    // comparison.
    return "(imported)";
  }

  // The archive at `name` holding `zip`.
  fs::path archive(const std::string& name, const ZipFixture& zip) const {
    fs::path path = dir_ / name;
    zip.write(path);
    return path;
  }

  // Keeps the order of the result, so comparing with a vector also checks the sorting.
  static std::vector<std::string> paths(const ModImportResult& result) {
    std::vector<std::string> out;
    for (const ModImportFile& file : result.files) out.push_back(file.path);
    return out;
  }

  testing::TempDir dir_;
  AppData appData_{(dir_ / "data").string()};
};

TEST_F(ModImportTest, AFolderIsCopiedUnderANewTokenAndServed) {
  writeFile(dir_ / "MyMod" / "rulesmd.ini", "[General]");
  writeFile(dir_ / "MyMod" / "Art" / "b.shp", "shp");
  writeFile(dir_ / "MyMod" / "art" / "A.shp", "a");
  ModImportResult result = import({dir_ / "MyMod"}, "directory");
  // The token is a number, a dash and the process id.
  EXPECT_TRUE(std::regex_match(result.token, std::regex("[0-9]+-" + std::to_string(::getpid()))));
  EXPECT_EQ(result.sourceName, "MyMod");
  // Sorted without regard to case: art/A.shp stands before Art/b.shp, where plain byte order would
  // put the capital A first. Each path keeps its own spelling.
  EXPECT_EQ(paths(result), (std::vector<std::string>{"art/A.shp", "Art/b.shp", "rulesmd.ini"}));
  EXPECT_EQ(result.files[2].size, 9u);
  EXPECT_EQ(readTree(imports()).size(), 3u);
  // The scheme takes the token as the first path segment and the listed path after it.
  SchemeResponse served = ModResScheme(appData_).handle({"GET", result.token + "/Art/b.shp"});
  EXPECT_EQ(served.body.readAllText(), "shp");

  deleteModImport(appData_, result.token);
  EXPECT_FALSE(fs::exists(imports() / result.token));
  // Deleting a token that is already gone is no error.
  EXPECT_NO_THROW(deleteModImport(appData_, result.token));
  // An empty token, or one holding a dot or a slash, is refused, so a token cannot name a folder
  // outside the imports.
  for (const char* bad : {"", "12.3", "../x", "a/b"}) {
    EXPECT_THROW(deleteModImport(appData_, bad), ShellError) << bad;
  }
}

TEST_F(ModImportTest, AFolderNameHoldingABackslashIsSplitThere) {
  writeFile(dir_ / "Mod" / "rulesmd.ini", "[General]");
  writeFile(dir_ / "Mod" / "INI\\artmd.ini", "[Art]");
  ModImportResult result = import({dir_ / "Mod"}, "directory");
  // The backslash becomes a folder boundary, and the listing and the scheme both use the slash
  // form.
  EXPECT_EQ(paths(result), (std::vector<std::string>{"INI/artmd.ini", "rulesmd.ini"}));
  SchemeResponse served = ModResScheme(appData_).handle({"GET", result.token + "/INI/artmd.ini"});
  EXPECT_EQ(served.body.readAllText(), "[Art]");
}

TEST_F(ModImportTest, FolderImportsRefuseWhatCannotBeImportedSafely) {
  writeFile(dir_ / "case" / "Rules.ini", "a");
  writeFile(dir_ / "case" / "rules.INI", "b");
  // Only the start of the message is fixed, since the order of the walk decides which spelling is
  // named.
  EXPECT_TRUE(failure({dir_ / "case"}, "directory").starts_with("Case-insensitive filename collision: "));

  writeFile(dir_ / "linked" / "a.ini", "a");
  fs::create_symlink(dir_ / "case" / "Rules.ini", dir_ / "linked" / "l.ini");
  EXPECT_EQ(failure({dir_ / "linked"}, "directory"),
            "Symbolic links are not supported in a mod folder: " + (dir_ / "linked" / "l.ini").string());

  // A single file on disk, but split at the backslash its first part is "..". The message shows
  // the name relative to the picked folder.
  writeFile(dir_ / "up" / "..\\b.ini", "a");
  EXPECT_EQ(failure({dir_ / "up"}, "directory"), "Unsafe imported path: ..\\b.ini");

  fs::create_directories(dir_ / "empty" / "sub");
  EXPECT_EQ(failure({dir_ / "empty"}, "directory"), "The selected mod folder contains no readable files.");
  EXPECT_EQ(failure({dir_ / "case" / "Rules.ini"}, "directory"), "The selected mod path is not a folder.");
  EXPECT_TRUE(
      failure({dir_ / "missing"}, "directory").starts_with("Could not open the selected mod folder: "));
  EXPECT_EQ(failure({}, "directory"), "No mod content was selected.");
  // A folder import takes one path, unlike archives, which may be several.
  EXPECT_EQ(failure({dir_ / "case", dir_ / "linked"}, "directory"), "Select exactly one mod folder.");
  EXPECT_EQ(failure({dir_ / "case"}, "7z"), "Unsupported mod import type: 7z");
}

TEST_F(ModImportTest, FolderLimitsHoldAtTheirBoundaries) {
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  testing::writeSparseFile(dir_ / "big" / "exact.bin", 2 * kGiB);
  EXPECT_EQ(import({dir_ / "big"}, "directory").files.at(0).size, 2 * kGiB);
  // exact.bin is still there, but both together make 4 GiB and one byte, below the 8 GiB total, so
  // only the limit for a single file can refuse this.
  testing::writeSparseFile(dir_ / "big" / "over.bin", 2 * kGiB + 1);
  EXPECT_EQ(failure({dir_ / "big"}, "directory"), "Mod file is larger than 2 GiB: over.bin");

  // Four files at the single-file limit make exactly 8 GiB, which still imports; the one-byte file
  // added afterwards goes over.
  for (int i = 0; i < 4; ++i) testing::writeSparseFile(dir_ / "total" / std::to_string(i), 2 * kGiB);
  EXPECT_EQ(import({dir_ / "total"}, "directory").files.size(), 4u);
  writeFile(dir_ / "total" / "one-more", "x");
  EXPECT_EQ(failure({dir_ / "total"}, "directory"), "The selected mod folder is larger than 8 GiB.");
}

TEST_F(ModImportTest, LaterArchivesOverlayEarlierOnesIgnoringCase) {
  fs::path first = archive("base.zip", ZipFixture().file("INI/rulesmd.ini", "first").file("keep.ini", "k"));
  // The same path as in the first archive in another casing. The later archive wins with its
  // spelling as well as its content, and the import keeps the name of the first archive.
  fs::path second = archive("patch.zip", ZipFixture().file("ini/RULESMD.INI", "second"));
  ModImportResult result = import({first, second}, "archives");
  EXPECT_EQ(result.sourceName, "base.zip");
  EXPECT_EQ(paths(result), (std::vector<std::string>{"ini/RULESMD.INI", "keep.ini"}));
  std::map<std::string, std::string> stored = readTree(imports() / result.token);
  EXPECT_EQ(stored["ini/RULESMD.INI"], "second");
  // Counts files on disk, so it also shows that the replaced INI/rulesmd.ini was removed and not
  // just left off the list.
  EXPECT_EQ(stored.size(), 2u);
}

TEST_F(ModImportTest, ArchiveEntriesAreCheckedAndExtractedSafely) {
  struct Case {
    const char* what;
    ZipFixture zip;
    const char* error;
  };
  // Builds an archive with one entry of 12 data bytes whose header claims `size` bytes instead.
  auto declared = [](uint32_t size, bool deflate) {
    ZipEntrySpec entry{.name = "short.ini", .data = "twelve bytes", .deflate = deflate, .declaredSize = size};
    return ZipFixture().add(entry);
  };
  // The order of the entries decides the message: with "a" first the folder for a/b.ini cannot be
  // made, with a/b.ini first the file "a" meets a folder. The claimed sizes 20 and 5 lie on either
  // side of the real 12, and 0x80000001 is 2 GiB plus one byte.
  const Case cases[] = {
      {"a dot-dot segment", ZipFixture().file("mod/../../evil.ini", "x"),
       "Unsafe imported path: mod/../../evil.ini"},
      {"a drive letter", ZipFixture().file("C:/evil.ini", "x"), "Unsafe imported path: C:/evil.ini"},
      {"an absolute name", ZipFixture().file("/etc/evil.ini", "x"), "Unsafe imported path: /etc/evil.ini"},
      {"a backslash dot-dot", ZipFixture().file("..\\evil.ini", "x"), "Unsafe imported path: .."},
      {"only folder entries", ZipFixture().file("a/", "").file("a/b/", ""),
       "The selected archives contain no usable game files."},
      {"a file that is also a folder", ZipFixture().file("a", "file").file("a/b.ini", "x"),
       "Could not create mod folder: "},
      {"a folder that is then a file", ZipFixture().file("a/b.ini", "x").file("a", "file"),
       "A mod archive file conflicts with a folder: a"},
      {"a stored entry claiming more bytes", declared(20, false), "Truncated mod archive entry: short.ini"},
      {"a deflated entry claiming fewer bytes", declared(5, true), "Truncated mod archive entry: short.ini"},
      {"a deflated entry claiming more bytes", declared(20, true), "Truncated mod archive entry: short.ini"},
      {"an entry declared over 2 GiB", declared(0x80000001u, false),
       "Mod archive entry is too large: short.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Some of these fail after an earlier entry has been accepted, and failure() checks that no
    // import folder remains of it.
    EXPECT_TRUE(failure({archive("case.zip", c.zip)}, "archives").starts_with(c.error))
        << failure({archive("case.zip", c.zip)}, "archives");
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // import reads it.
  std::ofstream(dir_ / "not.zip") << "this is not an archive";
  EXPECT_TRUE(
      failure({dir_ / "not.zip"}, "archives").starts_with("The selected mod archive is not a valid ZIP: "));
  EXPECT_TRUE(failure({dir_ / "none.zip"}, "archives").starts_with("Could not open mod archive "));
  EXPECT_EQ(failure({dir_.path()}, "archives"),
            "The selected mod archive is not a file: " + dir_.path().string());
}

TEST_F(ModImportTest, ArchivesNeverCreateLinksOrApplyTheirPermissions) {
  ZipFixture linked;
  linked.add({.name = "a.ini", .data = "a"});
  // Mode 0120777 marks a symbolic link, and the entry's data is the link's target. The ordinary
  // a.ini before it must not be kept either.
  linked.add({.name = "link.ini", .data = "/etc/passwd", .unixMode = 0120777});
  EXPECT_EQ(failure({archive("linked.zip", linked)}, "archives"),
            "Links are not supported in a mod archive: link.ini");
  EXPECT_EQ(
      failure({archive("device.zip", ZipFixture().add({.name = "dev.ini", .data = "", .unixMode = 0060644}))},
              "archives"),
      "Mod archive entry is not a regular file: dev.ini");

  ZipFixture zip;
  // 0104777 is a regular file with the setuid bit and write permission for everyone.
  zip.add({.name = "setuid.ini", .data = "x", .unixMode = 0104777});
  zip.add({.name = "deflated.ini", .data = std::string(5000, 'z'), .deflate = true});
  ModImportResult result = import({archive("modes.zip", zip)}, "archives");
  EXPECT_EQ(paths(result), (std::vector<std::string>{"deflated.ini", "setuid.ini"}));
  fs::path folder = imports() / result.token;
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(::stat((folder / "setuid.ini").c_str(), &info), 0);
  // 07000 covers the setuid, setgid and sticky bits, and 0022 below it the write permission of
  // group and others.
  EXPECT_EQ(info.st_mode & 07000, 0u);
  EXPECT_EQ(info.st_mode & 0022, 0u);
  EXPECT_EQ(testing::readTestFile(folder / "deflated.ini"), std::string(5000, 'z'));
}

TEST_F(ModImportTest, NamesWithoutTheUtf8FlagAreCodePage437) {
  ZipFixture zip;
  // Byte 0x82 is é in code page 437, while the next entry has the same letter as the UTF-8 bytes
  // C3 A9. Both must come out as UTF-8.
  zip.add({.name = "caf\x82.ini", .data = "cp437", .utf8Flag = false});
  zip.add({.name = "caf\xC3\xA9-utf8.ini", .data = "utf8", .utf8Flag = true});
  ModImportResult result = import({archive("names.zip", zip)}, "archives");
  // The dash sorts before the dot, so the name added second comes first.
  EXPECT_EQ(paths(result), (std::vector<std::string>{"café-utf8.ini", "café.ini"}));
}

TEST_F(ModImportTest, ConcurrentImportsNeverShareAToken) {
  writeFile(dir_ / "mod" / "a.ini", "a");
  std::vector<std::future<ModImportResult>> running;
  for (int i = 0; i < 8; ++i) {
    // launch::async gives each import its own thread; the default policy could delay them and run
    // one after another.
    running.push_back(std::async(std::launch::async, [&] { return import({dir_ / "mod"}, "directory"); }));
  }
  std::set<std::string> tokens;
  // get() waits for the import and rethrows its exception, if it had one. The process id in the
  // tokens is the same for all, so the number before it must differ.
  for (auto& future : running) tokens.insert(future.get().token);
  EXPECT_EQ(tokens.size(), 8u);
  for (const std::string& token : tokens) EXPECT_TRUE(fs::exists(imports() / token / "a.ini"));
}

TEST(ImportedPath, FollowsTheRulesForEveryName) {
  struct Case {
    const char* name;
    // nullopt without an error means the name has no file to import, as for an empty name or one
    // ending in a separator. Where an error is given this field is not looked at.
    std::optional<std::vector<std::string>> segments;
    const char* error;
  };
  using Segments = std::vector<std::string>;
  const std::string tooLong(256, 'x');
  std::string deep;
  // 65 folders and the file make 66 segments.
  for (int i = 0; i < 65; ++i) deep += "d/";
  deep += "f";
  // One case points into `deep`, so that string must not change while the table is in use.
  const Case cases[] = {
      {"", std::nullopt, nullptr},
      {"folder/", std::nullopt, nullptr},
      {"folder\\", std::nullopt, nullptr},
      {"./.", std::nullopt, nullptr},
      {"a\\b\\c.ini", Segments{"a", "b", "c.ini"}, nullptr},
      {"a//./b.ini", Segments{"a", "b.ini"}, nullptr},
      {"/abs.ini", std::nullopt, "Unsafe imported path: /abs.ini"},
      {"\\abs.ini", std::nullopt, "Unsafe imported path: \\abs.ini"},
      {"c:x.ini", std::nullopt, "Unsafe imported path: c:x.ini"},
      {"a/../b", std::nullopt, "Unsafe imported path: a/../b"},
      {"a/b:c", std::nullopt, "Unsafe imported path: a/b:c"},
      {deep.c_str(), std::nullopt, "Imported path is too deeply nested: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.error) {
      try {
        importedPathSegments(c.name);
        // Reached only if no exception came, so a name that is wrongly accepted fails here.
        ADD_FAILURE() << "accepted";
      } catch (const ShellError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
      }
    } else {
      EXPECT_EQ(importedPathSegments(c.name), c.segments);
    }
  }
  EXPECT_THROW(importedPathSegments("a/" + tooLong), ShellError);
  // The length is passed because a string built from the bare literal would end at the null byte
  // and be just "a".
  EXPECT_THROW(importedPathSegments(std::string("a\0b", 3)), ShellError);
  std::string sixtyFour;
  for (int i = 0; i < 63; ++i) sixtyFour += "d/";
  // 63 folders and the file are 64 segments, which are still accepted.
  EXPECT_EQ(importedPathSegments(sixtyFour + "f")->size(), 64u);
}

}  // namespace
}  // namespace veldrun::shell
