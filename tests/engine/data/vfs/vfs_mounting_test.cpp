/*
 * Checks how archives and loose files found in directories are mounted, ranked, deferred and
 * reported. A test fills one or more MemDirectory objects, Fixture hands them to a RealFileSystem
 * and builds the VirtualFileSystem on top, and the test then calls the loaders and reads members
 * back by name. Competing copies of a member hold different text, so the text read back shows
 * which copy won. Outcomes that leave no content behind are checked through the log, the
 * descriptors and the content generation.
 */
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/data/vfs/virtual_file_system.h"
#include "mem_directory.h"

namespace veldrun {
namespace {

using testing::MemDirectory;

// Returns raw archive bytes, which can serve as a file in a directory or, passed through asText,
// as a member of another archive.
std::vector<uint8_t> mixOf(std::initializer_list<std::pair<std::string, std::string>> members) {
  MixWriter writer;
  for (const auto& [name, bytes] : members) writer.add(name, bytes);
  return writer.write();
}

std::string asText(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The three base archives every installation needs.
MemDirectory& addBaseGame(MemDirectory& dir) {
  // local.mix is packed inside ra2.mix, not beside it, so reaching glsl.shp takes two levels of
  // archive.
  return dir.add("language.mix", mixOf({{"menu.ini", "base"}}))
      .add("multi.mix", mixOf({{"multi.ini", ""}}))
      .add("ra2.mix", mixOf({{"local.mix", asText(mixOf({{"glsl.shp", "splash"}}))}}));
}

// Owns the whole chain from directory to file system. vfs stays null until mount runs, so files go
// into root first and lookups come after.
struct Fixture {
  std::shared_ptr<MemDirectory> root = std::make_shared<MemDirectory>();
  std::shared_ptr<RealFileSystem> rfs = std::make_shared<RealFileSystem>();
  std::unique_ptr<VirtualFileSystem> vfs;

  VirtualFileSystem& mount(std::vector<std::shared_ptr<MemDirectory>> mods = {}) {
    // Call mount once per fixture: a second call would register root again and destroy the file
    // system that earlier references point to.
    rfs->addRootDirectoryHandle(root);
    for (auto& mod : mods) rfs->addDirectory(mod);
    vfs = std::make_unique<VirtualFileSystem>(rfs);
    return *vfs;
  }
};

std::string read(const VirtualFileSystem& vfs, std::string_view name) {
  return vfs.openFile(name).readAsString();
}

TEST(VfsMounting, NestedArchivesInheritTheirParentsLayer) {
  Fixture f;
  addBaseGame(*f.root);
  VirtualFileSystem& vfs = f.mount();
  vfs.loadImplicitMixFiles(gameProfile("ra2"));
  const ArchiveDescriptor* local = vfs.getArchiveDescriptor("local.mix");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->layer, ResourceLayer::BaseGame);
  // The chain runs from the outermost archive down to the archive itself.
  EXPECT_EQ(local->provenance, (std::vector<std::string>{"ra2.mix", "local.mix"}));
  EXPECT_EQ(read(vfs, "glsl.shp"), "splash");
  // Mounting it again changes nothing.
  uint64_t generation = vfs.getContentGeneration();
  // True means the archive is mounted, not that this call mounted it; the other spelling also
  // shows that the name check ignores case.
  EXPECT_TRUE(vfs.addMixFile("LOCAL.MIX"));
  EXPECT_EQ(vfs.getContentGeneration(), generation);
}

TEST(VfsMounting, ExpansionArchivesOutrankTheBaseGame) {
  Fixture f;
  addBaseGame(*f.root)
      .add("langmd.mix", mixOf({{"menu.ini", "md"}}))
      .add("multimd.mix", mixOf({}))
      .add("ra2md.mix", mixOf({{"rulesmd.ini", "archive"}}));
  VirtualFileSystem& vfs = f.mount();
  vfs.loadImplicitMixFiles(gameProfile("yr"));
  // menu.ini is in both language.mix ("base") and langmd.mix ("md"), so the text tells which layer
  // answered.
  EXPECT_EQ(read(vfs, "menu.ini"), "md");
  EXPECT_EQ(vfs.getArchiveDescriptor("langmd.mix")->priority, 100);
}

TEST(VfsMounting, MissingRequiredArchiveStopsTheImplicitMount) {
  Fixture f;
  // The other two base archives are present, so multi.mix is the one the error must name.
  f.root->add("language.mix", mixOf({})).add("ra2.mix", mixOf({}));
  VirtualFileSystem& vfs = f.mount();
  try {
    vfs.loadImplicitMixFiles(gameProfile("ra2"));
    // FAIL returns from the test, so the second half runs only after the expected exception.
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(),
                 "Required archive \"multi.mix\" not found in imported storage or mounted archives.");
  }
  // An optional archive that cannot be parsed is only logged.
  Fixture g;
  addBaseGame(*g.root).add("cache.mix", "x");
  LogCapture log;
  g.mount().loadImplicitMixFiles(gameProfile("ra2"));
  EXPECT_TRUE(log.contains("Failed to create archive from \"cache.mix\":"));
  EXPECT_FALSE(g.vfs->hasArchive("cache.mix"));
}

TEST(VfsMounting, CopySuffixedDuplicatesReplaceTheirOriginalOnlyBesideIt) {
  Fixture f;
  // Both archives hold the member "which", and its text reveals which of them was mounted under
  // the name ra2.mix.
  f.root->add("ra2.mix", mixOf({{"which", "original"}})).add("ra2 (1).mix", mixOf({{"which", "copy"}}));
  VirtualFileSystem& vfs = f.mount();
  ASSERT_TRUE(vfs.addMixFile("ra2.mix"));
  EXPECT_EQ(read(vfs, "which"), "copy");

  // With no ra2.mix beside it, the copy does not stand in for the original and the mount reports
  // false.
  Fixture lone;
  lone.root->add("ra2 (1).mix", mixOf({{"which", "copy"}}));
  EXPECT_FALSE(lone.mount().addMixFile("ra2.mix"));
}

TEST(VfsMounting, LooseFilesAreFoundByEverySuffixAndOverrideArchives) {
  Fixture f;
  addBaseGame(*f.root)
      .add("ra2md.mix", mixOf({{"rulesmd.ini", "archive"}}))
      .add("INI/rulesmd.ini", "loose")
      .add("Sub/Dir/art.ini", "art")
      .add("maps/ignored.ini", "engine folder")
      .add("keyboard.ini", "excluded")
      .add("Sounds/deep.wav", "not top level")
      .add("top.wav", "top");
  VirtualFileSystem& vfs = f.mount();
  // Puts an archived rulesmd.ini in place first, so the loose one has something to override.
  vfs.addMixFile("ra2md.mix");
  CaseInsensitiveSet exclusions;
  exclusions.insert("keyboard.ini");
  vfs.loadStandaloneFiles(exclusions);
  EXPECT_EQ(read(vfs, "rulesmd.ini"), "loose");
  // The folder form works as well as the bare name, with a backslash and in any case.
  EXPECT_EQ(read(vfs, "ini\\RULESMD.INI"), "loose");
  // Part of the path is enough: "Sub/Dir/art.ini" also answers to "dir/art.ini", its last two
  // components.
  EXPECT_EQ(read(vfs, "dir/art.ini"), "art");
  EXPECT_TRUE(vfs.fileExists("top.wav"));
  // A sound in a subfolder is left out, while top.wav in the root is taken.
  EXPECT_FALSE(vfs.fileExists("deep.wav"));
  EXPECT_FALSE(vfs.fileExists("ignored.ini"));
  EXPECT_FALSE(vfs.fileExists("keyboard.ini"));
  const ArchiveDescriptor* mem = vfs.getArchiveDescriptor("mem.archive");
  ASSERT_NE(mem, nullptr);
  // 500 is above the 100 that langmd.mix gets in the expansion test, so loose files outrank
  // expansion archives.
  EXPECT_EQ(mem->priority, 500);
  EXPECT_EQ(mem->provenance, std::vector<std::string>{"real-file-system"});
}

TEST(VfsMounting, ExtraArchivesTheirLayersAndMapArchives) {
  Fixture f;
  auto mod = std::make_shared<MemDirectory>("mod");
  // rules.ini tests the order between numbered archives, and only01.ini tests the order between
  // the root and the mod folder.
  f.root->add("expand01.mix", mixOf({{"rules.ini", "01"}, {"only01.ini", "root"}}))
      .add("expand99.mix", mixOf({{"rules.ini", "99"}}))
      .add("Extras/custom.mix", mixOf({{"custom.ini", "custom"}}))
      .add("missions.mix", mixOf({{"mission.ini", ""}}))
      .add("Extras/custom (2).mix", mixOf({}))
      .add("duel.mmx", mixOf({{"duel.map", "map"}}));
  mod->add("expand01.mix", mixOf({{"only01.ini", "mod"}}));
  VirtualFileSystem& vfs = f.mount({mod});
  LogCapture log;
  vfs.loadExtraMixFiles(gameProfile("ra2"), {.deferMapArchives = true});
  // Both numbered archives in the root hold rules.ini, and the higher number wins.
  EXPECT_EQ(read(vfs, "rules.ini"), "99");
  // The mod folder's copy is a patch layer over the root's.
  EXPECT_EQ(read(vfs, "only01.ini"), "mod");
  EXPECT_EQ(read(vfs, "custom.ini"), "custom");
  EXPECT_FALSE(vfs.hasArchive("missions.mix"));
  // The empty "(2)" copy is not mounted under its own name, nor does it displace custom.mix, whose
  // member was just read.
  EXPECT_FALSE(vfs.hasArchive("custom (2).mix"));
  // Map archives were deferred by the option above, so duel.map stays invisible until the deferred
  // load below.
  EXPECT_FALSE(vfs.fileExists("duel.map"));
  EXPECT_TRUE(log.contains("Finished loading extra mix files; skipped 1 campaign archives."));

  vfs.loadDeferredMapArchives(gameProfile("ra2"));
  EXPECT_EQ(read(vfs, "duel.map"), "map");
  EXPECT_EQ(vfs.getArchiveDescriptor("duel.mmx")->layer, ResourceLayer::MapOverride);

  // Both mounts of expand01.mix go at once.
  uint64_t generation = vfs.getContentGeneration();
  EXPECT_TRUE(vfs.removeArchive("expand01.mix"));
  // The root's and the mod's expand01.mix are two mounts, but one removal call raises the
  // generation by one.
  EXPECT_EQ(vfs.getContentGeneration(), generation + 1);
  EXPECT_FALSE(vfs.fileExists("only01.ini"));
}

TEST(VfsMounting, NestedDiscoveryFindsExtraArchivesInsideMountedOnes) {
  Fixture f;
  addBaseGame(*f.root)
      .add("langmd.mix", mixOf({}))
      .add("multimd.mix", mixOf({}))
      .add("ra2md.mix", mixOf({{"expandmd05.mix", asText(mixOf({{"nested.ini", "deep"}}))}}));
  VirtualFileSystem& vfs = f.mount();
  vfs.loadImplicitMixFiles(gameProfile("yr"));
  LogCapture log;
  // expandmd05.mix exists only inside ra2md.mix, so the implicit mount has to come first for
  // discovery to reach it.
  vfs.loadNestedMixFiles(gameProfile("yr"));
  EXPECT_EQ(read(vfs, "nested.ini"), "deep");
  EXPECT_EQ(vfs.getArchiveDescriptor("expandmd05.mix")->layer, ResourceLayer::Expansion);
  EXPECT_TRUE(log.contains("loaded 1 archives"));
}

TEST(VfsMounting, ProfileArchivesWaitForMatchPreparationWhenAsked) {
  Fixture f;
  // These files are empty: their presence alone makes the profile's archives wait. The second
  // fixture lacks them and mounts expandmo01.mix at once.
  f.root->add("rulesmo.ini", "").add("artmo.ini", "").add("aimo.ini", "");
  f.root->add("expandmo01.mix", mixOf({{"mo.ini", "mo"}}));
  VirtualFileSystem& vfs = f.mount();
  const GameProfile& mo = gameProfile("mental-omega");
  vfs.loadExtraMixFiles(mo, {.deferProfileArchives = true, .deferMapArchives = true});
  EXPECT_FALSE(vfs.fileExists("mo.ini"));
  EXPECT_EQ(vfs.deferredExtraCount(), 1u);
  vfs.loadDeferredExtraMixFiles(mo);
  EXPECT_EQ(read(vfs, "mo.ini"), "mo");

  // Without the profile's own files nothing is deferred.
  Fixture g;
  g.root->add("expandmo01.mix", mixOf({{"mo.ini", "mo"}}));
  g.mount().loadExtraMixFiles(mo, {.deferProfileArchives = true, .deferMapArchives = true});
  EXPECT_TRUE(g.vfs->fileExists("mo.ini"));
}

TEST(VfsMounting, AudioBanksNeedTheirIndex) {
  Fixture f;
  f.root->add("audio.bag", "bag").add("audio.idx", "idx").add("audio01.bag", "lonely");
  VirtualFileSystem& vfs = f.mount();
  vfs.setAudioBagFactory([](VirtualFile bag, VirtualFile idx) {
    auto archive = std::make_shared<MemArchive>();
    // Joins the bag bytes and then the index bytes, so "bagidx" proves that both files arrived and
    // in the right order.
    archive->addFile("pair.txt", VirtualFile::fromBytes(bag.readAsString() + idx.readAsString(), "pair.txt"));
    return archive;
  });
  LogCapture log;
  vfs.loadAudioBagFiles();
  EXPECT_EQ(read(vfs, "pair.txt"), "bagidx");
  // audio01.bag has no index, so it is reported in the log while the complete pair still loads.
  EXPECT_TRUE(log.contains("IDX file \"audio01.idx\" not found for BAG file \"audio01.bag\"."));
}

TEST(VfsMounting, CampaignArchivesAreReportedAndTheirIniFilesListed) {
  Fixture f;
  f.root->add("missions.mix", mixOf({{"mission.ini", ""}})).add("battle01.mix", "x");
  VirtualFileSystem& vfs = f.mount();
  CampaignArchiveReport report = vfs.loadCampaignArchives(gameProfile("ra2"));
  ASSERT_EQ(report.loaded.size(), 1u);
  EXPECT_EQ(report.loaded[0].archive, "missions.mix");
  EXPECT_TRUE(report.loaded[0].campaignOnly);
  // At the mod patch layer even from the storage root, where extra archives sit at mod core.
  EXPECT_EQ(report.loaded[0].layer, ResourceLayer::ModPatch);
  EXPECT_EQ(report.loaded[0].priority, static_cast<int>(ResourceLayer::ModPatch));
  // battle01.mix holds a single byte that is no archive; it ends up in the skipped list and the
  // load does not throw.
  EXPECT_EQ(report.skipped, std::vector<std::string>{"battle01.mix"});
  std::vector<std::string> listed = vfs.listFiles();
  // listFiles leaves out the members of MIX archives, so mission.ini appears because the campaign
  // load listed it separately.
  EXPECT_NE(std::find(listed.begin(), listed.end(), "mission.ini"), listed.end());
}

}  // namespace
}  // namespace veldrun
