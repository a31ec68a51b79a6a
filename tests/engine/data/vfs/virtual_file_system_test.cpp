/*
 * Checks name lookup over mounted archives: which copy wins, what remounting and removal do, how
 * names are normalised and what gets listed. The tests build small archives in memory, mount them
 * by hand under a name and a layer, and give each competing copy its own text so that the winner
 * can be read back. The content generation is compared around a call to tell whether the call
 * changed what is mounted. MemArchive, which stands for loose files here, also gets a test of its
 * own.
 */
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/lazy_resource_collection.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {
namespace {

// A MIX holding `name` with `content`.
std::shared_ptr<const Archive> mixWith(const std::string& name, const std::string& content) {
  MixWriter writer;
  writer.add(name, content);
  return std::make_shared<MixFile>(DataStream(writer.write()));
}

std::string read(const VirtualFileSystem& vfs, std::string_view name) {
  return vfs.openFile(name).readAsString();
}

ArchiveDescriptorFields at(ResourceLayer layer) {
  return ArchiveDescriptorFields::ofLayer(layer);
}

TEST(VirtualFileSystem, HigherLayerWinsWhateverTheMountOrder) {
  // Runs both mount orders, so that "md" cannot win merely by being mounted first or last.
  for (bool expansionFirst : {true, false}) {
    SCOPED_TRACE(expansionFirst ? "langmd.mix mounted first" : "language.mix mounted first");
    VirtualFileSystem vfs;
    auto mountExpansion = [&] {
      vfs.addArchive(mixWith("menu.ini", "md"), "langmd.mix", at(ResourceLayer::Expansion));
    };
    if (expansionFirst) mountExpansion();
    vfs.addArchive(mixWith("menu.ini", "base"), "language.mix", at(ResourceLayer::BaseGame));
    if (!expansionFirst) mountExpansion();
    EXPECT_EQ(read(vfs, "MENU.INI"), "md");
    VfsResolution resolution = vfs.resolve("menu.ini");
    ASSERT_TRUE(resolution.found);
    EXPECT_EQ(resolution.winner->archive, "langmd.mix");
    EXPECT_EQ(resolution.winner->priority, 100);
    // Two archives hold the name and the list has two entries, so it is not limited to the losers;
    // language.mix, the lower copy, is at index 1.
    ASSERT_EQ(resolution.shadowed.size(), 2u);
    EXPECT_EQ(resolution.shadowed[1].archive, "language.mix");
  }
}

TEST(VirtualFileSystem, EqualPrioritiesKeepMountOrder) {
  VirtualFileSystem vfs;
  vfs.addArchive(mixWith("rules.ini", "99"), "expand99.mix", at(ResourceLayer::ModPatch));
  vfs.addArchive(mixWith("rules.ini", "01"), "expand01.mix", at(ResourceLayer::ModPatch));
  // With equal priorities the first mount wins. The numbers in the names play no part here, so a
  // caller that wants 99 over 01 must mount it first.
  EXPECT_EQ(read(vfs, "rules.ini"), "99");
  EXPECT_EQ(vfs.listArchives(), (std::vector<std::string>{"expand99.mix", "expand01.mix"}));
}

TEST(VirtualFileSystem, LooseFilesOverrideArchivesButNotMapArchives) {
  VirtualFileSystem vfs;
  auto loose = std::make_shared<MemArchive>();
  loose->addFile(VirtualFile::fromBytes(std::string_view("loose"), "rulesmd.ini"));
  vfs.addArchive(mixWith("rulesmd.ini", "archive"), "ra2md.mix", at(ResourceLayer::Expansion));
  vfs.addArchive(loose, "mem.archive", at(ResourceLayer::LooseOverride));
  EXPECT_EQ(read(vfs, "RulesMD.ini"), "loose");
  // Map archives rank above loose files, so the answer changes although the loose file stays
  // mounted.
  vfs.addArchive(mixWith("rulesmd.ini", "map"), "custom.mmx", at(ResourceLayer::MapOverride));
  EXPECT_EQ(read(vfs, "rulesmd.ini"), "map");
}

TEST(VirtualFileSystem, RemountIsANoOpAndRemovalTakesEveryCopy) {
  VirtualFileSystem vfs;
  LogCapture log;
  EXPECT_TRUE(vfs.addArchive(mixWith("a.ini", "1"), "expand01.mix"));
  uint64_t generation = vfs.getContentGeneration();
  // The name is taken, ignoring case, so the new archive is refused: false is returned, and the
  // old content and generation stay.
  EXPECT_FALSE(vfs.addArchive(mixWith("a.ini", "2"), "EXPAND01.MIX"));
  EXPECT_EQ(vfs.getContentGeneration(), generation);
  EXPECT_EQ(read(vfs, "a.ini"), "1");
  // The option allows a second archive under the same name, yet listArchives shows that name once.
  EXPECT_TRUE(vfs.addArchive(mixWith("b.ini", "2"), "expand01.mix", {}, {.allowDuplicateName = true}));
  EXPECT_EQ(vfs.listArchives().size(), 1u);
  generation = vfs.getContentGeneration();
  // One call drops both mounts and raises the generation by one; a repeat finds nothing and
  // returns false.
  EXPECT_TRUE(vfs.removeArchive("expand01.mix"));
  EXPECT_EQ(vfs.getContentGeneration(), generation + 1);
  EXPECT_FALSE(vfs.hasArchive("expand01.mix"));
  EXPECT_FALSE(vfs.fileExists("a.ini"));
  EXPECT_FALSE(vfs.removeArchive("expand01.mix"));
  EXPECT_TRUE(log.contains("Added archive \"expand01.mix\" to VFS"));
  EXPECT_TRUE(log.contains("Removed archive \"expand01.mix\" from VFS"));
}

TEST(VirtualFileSystem, ADamagedMemberIsSkippedWithAWarning) {
  // The expansion's rules.ini and its art.ini point past the end of their archive.
  MixWriter writer;
  writer.add("rules.ini", "expansion").add("art.ini", "expansion art").add("ui.ini", "intact");
  std::vector<uint8_t> bytes = writer.write();
  // Parsing the intact bytes tells which index slot holds which name hash, as slots need not
  // follow the order of the add calls.
  const MixFile probe{DataStream(bytes)};
  for (size_t i = 0; i < probe.entries().size(); ++i) {
    if (probe.entries()[i].hash == hashFilename("ui.ini")) continue;
    // The index starts after 4 + 6 bytes, each entry takes 12, and the length field begins 8 bytes
    // into an entry. For i = 1 that is 4 + 6 + 12 + 8 = 30, and the byte at 33 is the field's
    // highest, so 0x7F there makes the length at least 0x7F000000, far past the end.
    const size_t length = 4 + 6 + 12 * i + 8;
    bytes[length + 3] = 0x7F;
  }
  LogCapture capture;
  VirtualFileSystem vfs;
  vfs.addArchive(mixWith("rules.ini", "base"), "ra2.mix", at(ResourceLayer::BaseGame));
  vfs.addArchive(std::make_shared<MixFile>(DataStream(bytes)), "ra2md.mix", at(ResourceLayer::Expansion));
  // Two damaged members give two warnings, both by the time mounting is done and before any
  // lookup.
  EXPECT_EQ(capture.count(LogLevel::Warn), 2u);
  EXPECT_TRUE(capture.contains("lies outside the archive"));
  EXPECT_EQ(read(vfs, "rules.ini"), "base");  // the next archive holding the name
  EXPECT_EQ(vfs.resolve("rules.ini").winner->archive, "ra2.mix");
  EXPECT_FALSE(vfs.fileExists("art.ini"));
  // findFile reports a missing file through its result, while openFile throws.
  EXPECT_FALSE(vfs.findFile("art.ini"));
  EXPECT_THROW(vfs.openFile("art.ini"), FileNotFoundError);
  EXPECT_EQ(read(vfs, "ui.ini"), "intact");
  // A decoded-resource cache finds nothing for the damaged member and the lower copy for the other.
  LazyResourceCollection<std::string> texts(
      [](VirtualFile& file) { return std::make_shared<const std::string>(file.readAsString()); });
  // bind receives a plain pointer; vfs is declared before texts, so it outlives the collection.
  texts.bind(&vfs);
  EXPECT_EQ(texts.get("art.ini"), nullptr);
  ASSERT_NE(texts.get("rules.ini"), nullptr);
  EXPECT_EQ(*texts.get("rules.ini"), "base");
}

TEST(VirtualFileSystem, DescriptorDefaults) {
  VirtualFileSystem vfs;
  vfs.addArchive(mixWith("a", "a"), "plain.mix");
  ArchiveDescriptorFields explicitPriority = at(ResourceLayer::ModCore);
  // A priority set by hand replaces the one that goes with the layer. 350 also beats the default 0
  // of plain.mix, so "a" reads as "b".
  explicitPriority.priority = 350;
  explicitPriority.source = "mod";
  vfs.addArchive(mixWith("a", "b"), "Sub\\Mod.mix", explicitPriority);
  const ArchiveDescriptor* plain = vfs.getArchiveDescriptor("plain.mix");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->priority, 0);
  EXPECT_FALSE(plain->layer.has_value());
  EXPECT_EQ(plain->source, "game");
  EXPECT_EQ(plain->provenance, std::vector<std::string>{"plain.mix"});
  const ArchiveDescriptor* mod = vfs.getArchiveDescriptor("sub/mod.mix");
  ASSERT_NE(mod, nullptr);
  // Normalising turns the backslash into a slash but keeps the case, while the lookup above
  // ignores case.
  EXPECT_EQ(mod->filename, "Sub/Mod.mix");
  EXPECT_EQ(mod->priority, 350);
  EXPECT_EQ(read(vfs, "a"), "b");
}

TEST(VirtualFileSystem, LookupsSeeFilesAddedAfterMounting) {
  VirtualFileSystem vfs;
  auto loose = std::make_shared<MemArchive>();
  vfs.addArchive(loose, "mem.archive", at(ResourceLayer::LooseOverride));
  // This miss comes first on purpose: if the file system remembered it, the lookup after addFile
  // would fail.
  EXPECT_FALSE(vfs.fileExists("late.ini"));
  loose->addFile(VirtualFile::fromBytes(std::string_view("x"), "late.ini"));
  EXPECT_TRUE(vfs.fileExists("LATE.INI"));
}

TEST(VirtualFileSystem, AbsentAndUnsafeNames) {
  VirtualFileSystem vfs;
  vfs.addArchive(mixWith("a.ini", "a"), "a.mix");
  // a.ini is mounted, but a path that climbs out with ".." is refused and not reduced to that
  // name.
  EXPECT_FALSE(vfs.fileExists("../a.ini"));
  EXPECT_FALSE(vfs.resolve("/a.ini").normalized.has_value());
  try {
    vfs.openFile("missing.ini");
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "File \"missing.ini\" not found in VFS");
  }
  // The file keeps the name it was asked for.
  EXPECT_EQ(vfs.openFile(".\\A.INI").filename(), ".\\A.INI");
}

TEST(VirtualFileSystem, ListFilesSkipsMixArchivesAndSortsByKey) {
  VirtualFileSystem vfs;
  auto loose = std::make_shared<MemArchive>();
  loose->addFile(VirtualFile::fromBytes(std::string_view(""), "b.ini"));
  loose->addFile(VirtualFile::fromBytes(std::string_view(""), "A.ini"));
  vfs.addArchive(loose, "mem.archive");
  vfs.addArchive(mixWith("hidden.ini", ""), "a.mix");
  vfs.recordListedFile("battle.ini");
  // Matches the loose b.ini apart from case, so it adds no second entry and the loose spelling
  // stays.
  vfs.recordListedFile("B.INI");
  // Case is ignored in the order, and b.ini precedes battle.ini because "." sorts before "a".
  // hidden.ini is absent as a member of a MIX.
  EXPECT_EQ(vfs.listFiles(), (std::vector<std::string>{"A.ini", "b.ini", "battle.ini"}));
}

TEST(MemArchive, CaseInsensitiveNamesAndCollisions) {
  MemArchive archive;
  archive.addFile(VirtualFile::fromBytes(std::string_view("1"), "INI\\Rules.ini"));
  EXPECT_TRUE(archive.containsFile("ini/rules.INI"));
  EXPECT_EQ(archive.openFile("ini/rules.ini").readAsString(), "1");
  // After the backslash is turned into a slash this is exactly the stored name, so the content is
  // replaced. The name in the next addFile differs in case, which is an error.
  archive.addFile(VirtualFile::fromBytes(std::string_view("2"), "INI/Rules.ini"));
  EXPECT_EQ(archive.openFile("INI/RULES.INI").readAsString(), "2");
  try {
    archive.addFile(VirtualFile::fromBytes(std::string_view("3"), "ini/rules.ini"));
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Case-insensitive filename collision in archive: INI/Rules.ini and ini/rules.ini");
  }
  EXPECT_THROW(archive.openFile("missing"), FileNotFoundError);
  // The rejected add left the archive with its single entry.
  EXPECT_EQ(archive.listFiles(), std::vector<std::string>{"INI/Rules.ini"});
}

}  // namespace
}  // namespace veldrun
