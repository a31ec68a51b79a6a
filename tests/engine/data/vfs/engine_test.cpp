/*
 * Mounts small in-memory installations and checks what Engine serves from them. A directory goes
 * in through initRfs, mountGameResources layers its archives and loose files, and lookups then go
 * through the virtual file system. The later tests change that content, by side archives, theaters
 * or the active mod, and check that caches and match preparation follow. The order matters:
 * without initRfs there is nothing to mount from.
 */
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/engine.h"
#include "engine/data/vfs/game_res_mount.h"
#include "mem_directory.h"

namespace veldrun {
namespace {

using testing::MemDirectory;

// Packed archives are returned as strings, so one can be a member of another. The fixture uses
// this to nest local.mix and sidec01.mix.
std::string mixOf(std::initializer_list<std::pair<std::string, std::string>> members) {
  MixWriter writer;
  for (const auto& [name, bytes] : members) writer.add(name, bytes);
  std::vector<uint8_t> bytes = writer.write();
  return std::string(bytes.begin(), bytes.end());
}

// A Yuri's Revenge installation with one loose override and one extra archive.
std::shared_ptr<MemDirectory> yrInstallation() {
  auto dir = std::make_shared<MemDirectory>();
  dir->add("language.mix", mixOf({}))
      .add("multi.mix", mixOf({}))
      .add("ra2.mix", mixOf({{"local.mix", mixOf({{"gls.pal", "palette"}})}}))
      .add("langmd.mix", mixOf({}))
      .add("multimd.mix", mixOf({}))
      .add("ra2md.mix",
           mixOf({{"rulesmd.ini", "[General]\nName=archive\n"}, {"sidec01.mix", mixOf({{"side.shp", "s"}})}}))
      .add("INI/rulesmd.ini", "[General]\nName=loose\n")
      .add("expandmd01.mix", mixOf({{"extra.ini", "[X]\n"}}))
      .add("artmd.ini", "[#include]\n1=artextra.ini\n[Art]\nA=1\n")
      .add("artextra.ini", "[Art]\nB=2\n")
      .add("audio.bag", "not a bank")
      .add("audio.idx", "not an index")
      .add("music/intro.mp3", "mp3");
  return dir;
}

// Runs the two start-up steps in their required order and returns the engine it was given.
Engine& mounted(Engine& engine, std::shared_ptr<MemDirectory> dir, const char* profile = "yr") {
  engine.initRfs(std::move(dir));
  mountGameResources(engine, gameProfile(profile));
  return engine;
}

TEST(GameResMount, RequiredFilesAreReportedByEdition) {
  auto dir = std::make_shared<MemDirectory>();
  // RA2.MIX counts although it is in a subfolder and in upper case, so the error below lists only
  // the three expansion archives.
  dir->add("language.mix", mixOf({})).add("multi.mix", mixOf({})).add("Sub/RA2.MIX", mixOf({}));
  Engine engine;
  engine.initRfs(dir);
  try {
    mountGameResources(engine, gameProfile("yr"));
    FAIL();
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(
        e.what(),
        "Required Red Alert 2 + Yuri's Revenge archives are missing: langmd.mix, multimd.mix, ra2md.mix");
  }
  EXPECT_TRUE(missingRequiredFiles(gameProfile("ra2"), {"language.mix", "multi.mix", "Sub/RA2.MIX"}).empty());
}

TEST(GameResMount, WholeSequenceLayersTheInstallation) {
  Engine engine;
  // Mounting writes the messages checked below, so the capture starts first.
  LogCapture log;
  mounted(engine, yrInstallation());
  VirtualFileSystem& vfs = engine.vfs();
  // ra2md.mix carries the same file with Name=archive; the loose copy wins.
  EXPECT_EQ(engine.getIni("rulesmd.ini").getSection("General")->getString("Name"), "loose");
  // gls.pal sits two levels deep, in local.mix inside ra2.mix, so nested archives are mounted too.
  EXPECT_TRUE(vfs.fileExists("gls.pal"));
  EXPECT_TRUE(vfs.fileExists("extra.ini"));
  ASSERT_TRUE(vfs.hasArchive("engine-resources"));
  EXPECT_EQ(vfs.getArchiveDescriptor("engine-resources")->layer, ResourceLayer::ExtensionRuntime);
  EXPECT_TRUE(log.contains("Skipping mix CRC check (native shell: seeder verifies sizes)."));
  // Audio banks go to the bank reader; this one is broken and only logged.
  EXPECT_TRUE(log.contains("Failed to add BAG file \"audio.bag\":"));
  // INI files come with their include chain resolved.
  IniFile art = engine.getIni("artmd.ini");
  // A comes from artmd.ini itself and B from artextra.ini, which its [#include] section names;
  // both end up in one [Art] section.
  EXPECT_EQ(art.getSection("Art")->getString("A"), "1");
  EXPECT_EQ(art.getSection("Art")->getString("B"), "2");
  ASSERT_NE(engine.musicDirectory(), nullptr);
  EXPECT_TRUE(engine.musicDirectory()->containsFile("intro.mp3"));
}

TEST(GameResMount, RetailChecksumsOutsideTheShell) {
  Engine engine;
  auto dir = yrInstallation();
  engine.initRfs(dir);
  // Only the file system is set up here, and the checksum step is then called by itself with the
  // options under test.
  engine.initVfs(gameProfile("yr"));
  try {
    checkRetailChecksums(engine.vfs(), {.insideDesktopShell = false});
    FAIL();
  } catch (const ChecksumError& e) {
    // The message is matched in two parts, so the test does not depend on the size and checksum of
    // the generated archive.
    EXPECT_NE(std::string(e.what()).find("Checksum mismatch for \"ra2.mix\" (size: "), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("doesn't match known values: E7BA3BE, 5DC70844"), std::string::npos);
  }
  LogCapture log;
  // With a mod active, the same archive that just failed is skipped and only a log line is left.
  checkRetailChecksums(engine.vfs(), {.insideDesktopShell = false, .modActive = true});
  EXPECT_TRUE(
      log.contains("Skipping the retail checksum of \"ra2.mix\": the content supplies its own archive."));
}

TEST(Engine, IniLookupsAndVariants) {
  Engine engine;
  mounted(engine, yrInstallation());
  LogCapture log;
  // getIni turns a missing file into an empty INI plus a log line. getRequiredIni is the variant
  // that throws.
  EXPECT_TRUE(engine.getIni("missing.ini").sections().empty());
  EXPECT_TRUE(log.contains("INI file \"missing.ini\" not found, returning empty INI file"));
  try {
    engine.getRequiredIni("missing.ini");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Required INI file \"missing.ini\" is not available in the mounted resource layers.");
  }
  EXPECT_EQ(engine.getFileNameVariant("rules.ini"), "rulesmd.ini");
  EXPECT_EQ(engine.getEngineBaseFileName("art.ini"), "artmd.ini");
  // A loader of effective INI files takes precedence over the plain file.
  engine.setIniSourceLoader([](std::string_view name, const VirtualFileSystem&) -> std::optional<IniFile> {
    if (name != "rulesmd.ini") return std::nullopt;
    return IniFile("[General]\nName=effective\n");
  });
  EXPECT_EQ(engine.getIni("rulesmd.ini").getSection("General")->getString("Name"), "effective");
}

TEST(Engine, UnloadingSideDataDropsWhatCameOutOfIt) {
  Engine engine;
  mounted(engine, yrInstallation());
  // Counts runs of the decoder, which separates a cached result from a fresh decode.
  int decoded = 0;
  LazyResourceCollection<std::string> images([&](VirtualFile& file) {
    ++decoded;
    return std::make_shared<const std::string>(file.readAsString());
  });
  images.bind(&engine.vfs());
  // Registration lets the engine drop entries from this cache when an archive goes away.
  engine.registerCache(&images);
  // The archive is a member of ra2md.mix, so it can be added by name only after that one is
  // mounted.
  ASSERT_TRUE(engine.vfs().addMixFile("sidec01.mix"));
  // Marks the archive as side data, the group that unloadSideMixData removes.
  engine.markSideMixDataLoaded("sidec01.mix");
  EXPECT_EQ(*images.get("side.shp"), "s");
  EXPECT_EQ(*images.get("gls.pal"), "palette");
  EXPECT_EQ(decoded, 2);
  engine.unloadSideMixData();
  EXPECT_FALSE(engine.vfs().hasArchive("sidec01.mix"));
  // Only side.shp is dropped. gls.pal came from another archive, so it stays cached and the count
  // remains 2.
  EXPECT_EQ(images.size(), 1u);
  EXPECT_FALSE(images.has("side.shp"));
  EXPECT_EQ(*images.get("gls.pal"), "palette");
  EXPECT_EQ(decoded, 2);
  // images is declared after engine and is destroyed before it, so it is unregistered while both
  // still exist.
  engine.unregisterCache(&images);
}

TEST(Engine, TheatersMountAndUnmountTheirArchives) {
  auto dir = yrInstallation();
  dir->add("isotemp.mix", mixOf({{"clear01.tem", "tile"}})).add("temperat.mix", mixOf({}));
  Engine engine;
  mounted(engine, dir);
  // missing.mix does not exist in the installation, and the load carries on without it.
  engine.loadTheater({"isotemp.mix", "temperat.mix", "missing.mix"});
  EXPECT_TRUE(engine.vfs().fileExists("clear01.tem"));
  engine.unloadTheater();
  EXPECT_FALSE(engine.vfs().fileExists("clear01.tem"));
  EXPECT_FALSE(engine.vfs().hasArchive("temperat.mix"));
}

TEST(Engine, MatchPreparationRunsOncePerContentEpoch) {
  Engine engine;
  mounted(engine, yrInstallation());
  int loads = 0;
  auto loadRules = [&](Engine&) { ++loads; };
  engine.prepareMatchContent(loadRules);
  engine.prepareMatchContent(loadRules);
  EXPECT_EQ(loads, 1);
  // Adding an archive changes the content, so the next preparation runs its loader again. Changing
  // the active mod has the same effect.
  engine.vfs().addMixFile("sidec01.mix");
  engine.prepareMatchContent(loadRules);
  EXPECT_EQ(loads, 2);
  engine.setActiveMod("some-mod");
  engine.prepareMatchContent(loadRules);
  EXPECT_EQ(loads, 3);
  // Clearing the mod makes the last preparation stale, so the callback below is run and not
  // skipped.
  engine.setActiveMod(std::nullopt);
  // Content that changes under the preparation fails it.
  EXPECT_THROW(engine.prepareMatchContent([](Engine& e) { e.setActiveMod("other"); }), Error);
  engine.destroy();
  EXPECT_FALSE(engine.hasVfs());
}

}  // namespace
}  // namespace veldrun
