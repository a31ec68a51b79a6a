/*
 * Exercises the directory wrapper on real temporary folders: lookups that ignore letter case,
 * whole-file replacement, large files stored as numbered parts behind one name, symbolic links,
 * listing and deletion. The wrapper remembers what a folder contains, so files put on disk behind
 * its back must be there before it is constructed or be followed by invalidateDirectoryIndex. Most
 * checks read back through the wrapper, while fs::exists shows the real names on disk. The last
 * test opens the storage folder that the engine keeps under its data root.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/log.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/engine_storage.h"
#include "engine/storage/real_file_system_dir.h"
#include "engine/storage/storage_errors.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;

// The name doubles as the target path when writeFile gets no second argument, so it may contain
// folders, as in "Maps/x.map". A second argument takes its place.
VirtualFile bytesNamed(std::string_view name, std::string_view bytes) {
  return VirtualFile::fromBytes(bytes, std::string(name));
}

std::string readText(const RealFileSystemDir& dir, std::string_view path) {
  return dir.getRawFile(path).readAsString();
}

TEST(RealFileSystemDir, FindsAndReplacesFilesInAnyLetterCase) {
  testing::TempDir temp;
  testing::writeTestFile(temp / "INI" / "RulesMD.ini", "old");
  RealFileSystemDir dir(temp.path());
  EXPECT_TRUE(dir.containsFile("ini/rulesmd.INI"));
  EXPECT_EQ(readText(dir, "ini\\RULESMD.ini"), "old");
  // Returns the spelling found on disk for each part of the path, here both the folder and the
  // file.
  EXPECT_EQ(dir.fixEntryCase("ini/rulesmd.ini"), "INI/RulesMD.ini");
  // The existing INI folder is reused with its spelling, but the file takes the spelling given
  // now. RulesMD.ini must go in the same write, or two files would differ only in letter case.
  dir.writeFile(bytesNamed("x", "new"), "ini/rulesmd.ini");
  EXPECT_EQ(readText(dir, "INI/RULESMD.INI"), "new");
  EXPECT_EQ(dir.getEntriesRecursive(), std::vector<std::string>{"INI/rulesmd.ini"});
  EXPECT_FALSE(fs::exists(temp / "INI" / "RulesMD.ini"));
  // The message gives only the last component of the directory, not its full path.
  try {
    dir.getRawFile("missing.ini");
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "File \"missing.ini\" not found in directory \"" + temp.path().filename().string() + "\"");
  }
}

TEST(RealFileSystemDir, WritingNeverDeletesAFolderOfTheSameName) {
  testing::TempDir temp;
  // The folder matches "theme.mix" when case is ignored. A write that cleared the old entry
  // without looking at its type would take the folder's contents with it.
  testing::writeTestFile(temp / "Theme.mix" / "keep.txt", "kept");
  RealFileSystemDir dir(temp.path());
  EXPECT_THROW(dir.writeFile(bytesNamed("theme.mix", "x")), IOError);
  EXPECT_TRUE(fs::exists(temp / "Theme.mix" / "keep.txt"));
  EXPECT_THROW(dir.writeFile(bytesNamed("../escape.txt", "x")), GamePathError);
  EXPECT_FALSE(fs::exists(temp.path().parent_path() / "escape.txt"));
}

TEST(RealFileSystemDir, AShortSourceLeavesTheOldFile) {
  testing::TempDir temp;
  RealFileSystemDir dir(temp.path());
  dir.writeFile(bytesNamed("a.mix", "old"));
  std::string source = "new bytes";
  // A reader fills the buffer from the given offset and returns the number of bytes written there;
  // zero means the end. Here it hands over "new" and then returns 0 at offset 3, so 9 bytes were
  // promised and 3 came.
  auto shortReader = [&](uint64_t offset, std::span<uint8_t> out) -> size_t {
    if (offset >= 3) return 0;  // ends after three of the promised nine bytes
    // The check above guarantees an offset below 3, so this subtraction cannot wrap around.
    size_t n = std::min<size_t>(out.size(), 3 - offset);
    std::memcpy(out.data(), source.data() + offset, n);
    return n;
  };
  // The target is spelled differently from the stored a.mix, so the old file must also survive a
  // failed write that would have changed its spelling.
  EXPECT_THROW(dir.writeStream("A.MIX", source.size(), shortReader), IOError);
  EXPECT_EQ(readText(dir, "a.mix"), "old");
  EXPECT_EQ(dir.getRawFiles(), std::vector<std::string>{"a.mix"});  // no temporary file is left
}

TEST(RealFileSystemDir, LargeFilesAreStoredAsContiguousParts) {
  testing::TempDir temp;
  // The last argument is the part size in bytes. The 25 characters below therefore become parts of
  // 10, 10 and 5 bytes, numbered 000 to 002.
  RealFileSystemDir dir(temp.path(), false, 10);
  std::string big = "0123456789abcdefghijKLMNO";
  dir.writeFile(bytesNamed("big.mix", big));
  EXPECT_TRUE(fs::exists(temp / "big.mix.part000"));
  EXPECT_TRUE(fs::exists(temp / "big.mix.part002"));
  EXPECT_FALSE(fs::exists(temp / "big.mix"));
  EXPECT_EQ(readText(dir, "BIG.MIX"), big);
  EXPECT_EQ(dir.fileSize("big.mix"), big.size());
  // Listings show the one logical name, not the parts.
  EXPECT_EQ(dir.getEntries(), std::vector<std::string>{"big.mix"});

  // Rewritten small, the parts go.
  dir.writeFile(bytesNamed("big.mix", "small"));
  // Five bytes fit within one part, so the file is now stored plainly. Parts left over from the
  // longer version would compete with it for the same name.
  EXPECT_EQ(readText(dir, "big.mix"), "small");
  EXPECT_FALSE(fs::exists(temp / "big.mix.part000"));

  // A gap in the numbering ends the file.
  testing::writeTestFile(temp / "gap.bin.part000", "ab");
  testing::writeTestFile(temp / "gap.bin.part001", "cd");
  // Number 002 is absent, so reading stops after "abcd" and these bytes do not belong to the file.
  testing::writeTestFile(temp / "gap.bin.part003", "zz");
  // The three files were created without the wrapper, so its remembered listing has to be dropped
  // before it can find them.
  dir.invalidateDirectoryIndex();
  EXPECT_EQ(readText(dir, "gap.bin"), "abcd");
  // A caller may not pick a name that ends like a part, since it would later be taken for a piece
  // of a file called "x".
  EXPECT_THROW(dir.writeFile(bytesNamed("x.part001", "x")), NameNotAllowedError);
}

TEST(RealFileSystemDir, PartsOfWholePagesReadBackAsTheWholeFile) {
  testing::TempDir temp;
  const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  RealFileSystemDir dir(temp.path(), false, page);
  std::string big;
  // Three full pages and 100 bytes make four parts, the last one short. The 23-letter cycle does
  // not divide a page: with 4096-byte pages the parts start at a, c, e and g, so parts joined in
  // the wrong order would not compare equal.
  for (uint64_t i = 0; i < 3 * page + 100; ++i) big += static_cast<char>('a' + i % 23);
  dir.writeFile(bytesNamed("big.mix", big));
  EXPECT_TRUE(fs::exists(temp / "big.mix.part003"));
  EXPECT_EQ(readText(dir, "big.mix"), big);
}

TEST(RealFileSystemDir, LinksAreNeverFollowed) {
  testing::TempDir outside, temp;
  testing::writeTestFile(outside / "secret.txt", "secret");
  fs::create_symlink(outside / "secret.txt", temp / "link.txt");
  fs::create_directory_symlink(outside.path(), temp / "linked");
  testing::writeTestFile(temp / "real.txt", "real");
  RealFileSystemDir dir(temp.path());
  EXPECT_FALSE(dir.containsFile("link.txt"));
  EXPECT_THROW(dir.getRawFile("link.txt"), FileNotFoundError);
  EXPECT_THROW(dir.getRawFile("linked/secret.txt"), FileNotFoundError);
  // For reading, a link counts as absent, but writing to its name is an error; the link is neither
  // replaced nor written through.
  EXPECT_THROW(dir.writeFile(bytesNamed("link.txt", "x")), IOError);
  EXPECT_THROW(dir.writeFile(bytesNamed("linked/new.txt", "x")), IOError);
  EXPECT_EQ(dir.getEntriesRecursive(), std::vector<std::string>{"real.txt"});
  EXPECT_EQ(readText(RealFileSystemDir(outside.path()), "secret.txt"), "secret");
  // The rule also covers the root: a wrapper cannot be opened on a folder that is itself a link.
  EXPECT_THROW(RealFileSystemDir(temp / "linked"), FileNotFoundError);
}

TEST(RealFileSystemDir, FoldersListingAndDeletion) {
  testing::TempDir temp;
  RealFileSystemDir dir(temp.path());
  dir.writeFile(bytesNamed("a.mix", "a"));
  // The storage starts empty, so writing also has to create the folders in the path.
  dir.writeFile(bytesNamed("Maps/x.map", "m"));
  dir.writeFile(bytesNamed("INI/sub/y.ini", "i"));
  // The expected order puts capitals before small letters, which is why a.mix comes last.
  EXPECT_EQ(dir.getEntriesRecursive({}, CaseInsensitiveSet{}),
            (std::vector<std::string>{"INI/sub/y.ini", "Maps/x.map", "a.mix"}));
  CaseInsensitiveSet skip;
  // Skipped folder names ignore letter case too: "maps" leaves out the folder stored as "Maps".
  skip.insert("maps");
  EXPECT_EQ(dir.getEntriesRecursive({}, skip), (std::vector<std::string>{"INI/sub/y.ini", "a.mix"}));
  // Paths are relative to the directory being listed, so the "INI/" prefix is gone.
  EXPECT_EQ(dir.getDirectory("ini").getEntriesRecursive(), std::vector<std::string>{"sub/y.ini"});
  EXPECT_EQ(dir.getRawFiles(), std::vector<std::string>{"a.mix"});

  // A write through a sub-folder wrapper is seen by the parent.
  RealFileSystemDir maps = dir.getOrCreateDirectory("MAPS");
  maps.writeFile(bytesNamed("z.map", "z"));
  EXPECT_TRUE(dir.containsFile("maps/z.map"));

  try {
    dir.deleteDirectory("ini", false);
    FAIL();
  } catch (const IOError& e) {
    EXPECT_STREQ(e.what(), "Can't delete non-empty directory when recursive = false");
  }
  dir.deleteDirectory("ini", true);
  EXPECT_FALSE(dir.containsEntry("INI"));
  try {
    dir.deleteDirectory("nope", true);
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Directory \"nope\" not found for deletion (case-insensitive check failed).");
  }
  dir.deleteFile("A.MIX");
  // Deleting a file that does not exist does nothing, whereas a missing directory is an error, as
  // checked above.
  dir.deleteFile("missing.mix");
  EXPECT_FALSE(dir.containsFile("a.mix"));
}

TEST(EngineStorage, OpensTheStorageFolderUnderTheDataRoot) {
  testing::TempDir dataRoot;
  LogCapture log;
  RealFileSystemDir storage = openEngineStorage(dataRoot.path());
  EXPECT_TRUE(fs::is_directory(dataRoot / "storage"));
  EXPECT_TRUE(fs::is_empty(dataRoot / "storage"));  // the test file is gone again
  EXPECT_TRUE(log.contains("Storage adapter \"native\" loaded successfully."));
  // A file where the folder should be leaves no storage.
  testing::TempDir blocked;
  testing::writeTestFile(blocked / "storage", "not a folder");
  EXPECT_THROW(openEngineStorage(blocked.path()), NoStorageError);
}

}  // namespace
}  // namespace veldrun
