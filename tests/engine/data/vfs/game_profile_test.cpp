/*
 * Checks the decisions that hang on the edition: which profile a file list points to, which
 * spelling of a file name that profile uses, and which archives are mounted in what order and
 * layer. The functions work on names alone, so the tests need no installation. A profile chosen by
 * detection is what the later name and archive functions take as input.
 */
#include <gtest/gtest.h>

#include "common/error.h"
#include "engine/data/vfs/archive_names.h"
#include "engine/data/vfs/game_profile.h"

namespace veldrun {
namespace {

TEST(GameProfile, DetectionFromInstallationFiles) {
  struct Case {
    std::vector<std::string> paths;
    const char* profile;
  };
  // A single telling file is enough, in any folder, in any letter case and even with a copy
  // suffix. Markers of the mental-omega profile outrank those of yr, as ra2md.mix with
  // expandmo99.mix shows, and ra2 is the answer when nothing matches.
  const Case cases[] = {
      {{"ra2.mix", "language.mix", "multi.mix"}, "ra2"},
      {{"ra2.mix", "language.mix", "multi.mix", "langmd.mix", "multimd.mix", "ra2md.mix"}, "yr"},
      {{"ra2.mix", "INI/RulesMD.ini"}, "yr"},
      {{"ra2.mix", "expandmd01 (1).mix"}, "yr"},
      {{"Maps/duel.yro"}, "yr"},
      {{"ra2md.mix", "battle.ini"}, "yr"},  // expansion content is looked for first
      {{"ra2.mix", "mapsel01.ini"}, "ra2"},
      {{"ra2md.mix", "expandmo99.mix"}, "mental-omega"},
      {{"MissionsMO/x.map"}, "mental-omega"},
      {{"battleclient05.ini"}, "mental-omega"},
      {{"../rulesmo.ini", "ra2.mix"}, "ra2"},  // unsafe paths are dropped
      {{}, "ra2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detectGameProfile(c.paths).id, c.profile) << testing::PrintToString(c.paths);
  }
}

TEST(GameProfile, FileNameVariants) {
  // These predicates answer whether a file exists, so a case can be run with no files present or
  // with all of them.
  auto none = [](std::string_view) { return false; };
  auto all = [](std::string_view) { return true; };
  const GameProfile& ra2 = gameProfile("ra2");
  const GameProfile& yr = gameProfile("yr");
  const GameProfile& mo = gameProfile("mental-omega");
  EXPECT_EQ(resolveCanonicalFile(ra2, "rules.ini", none), "rules.ini");
  EXPECT_EQ(resolveCanonicalFile(yr, " Rules.INI ", none), "rulesmd.ini");
  EXPECT_EQ(resolveCanonicalFile(yr, "missions.pkt", none), "missionsmd.pkt");
  // A name that already has the suffix does not get a second one.
  EXPECT_EQ(resolveCanonicalFile(yr, "rulesmd.ini", none), "rulesmd.ini");
  EXPECT_EQ(resolveCanonicalFile(yr, "battleclient2.ini", none), "battleclient2.ini");
  EXPECT_EQ(resolveCanonicalFile(yr, "battle.ini", all), "battlemd.ini");
  EXPECT_EQ(resolveCanonicalFile(mo, "rules.ini", none), "rulesmo.ini");
  EXPECT_EQ(resolveCanonicalFile(mo, "ui.ini", none), "uimd.ini");  // the edition rule gives the same
  // For sound.ini the mo spelling is used only if that file exists, and the md spelling is the
  // fallback. rules.ini above becomes rulesmo.ini without such a check.
  EXPECT_EQ(resolveCanonicalFile(mo, "sound.ini", all), "soundmo.ini");
  EXPECT_EQ(resolveCanonicalFile(mo, "sound.ini", none), "soundmd.ini");
  EXPECT_EQ(engineBaseFileName(GameEdition::YurisRevenge, "INI/art.ini"), "INI/artmd.ini");
  EXPECT_THROW(gameProfile("ts"), Error);
}

TEST(ArchiveNames, OrderAndLayers) {
  std::vector<std::string> extra = extraMixNames(gameProfile("yr"));
  // The factor 2 is the pair of spellings that each numbered name has, the edition's first and the
  // plain one after it, as the entries checked below show.
  ASSERT_EQ(extra.size(), 3u * 100 * 2);
  EXPECT_EQ(extra[0], "ecachemd99.mix");
  EXPECT_EQ(extra[1], "ecache99.mix");
  auto expand07 = std::find(extra.begin(), extra.end(), "expand07.mix");
  EXPECT_EQ(*(expand07 - 1), "expandmd07.mix");
  EXPECT_EQ(extraMixNames(gameProfile("mental-omega"))[0], "ecachemo99.mix");
  EXPECT_EQ(implicitMixNames(GameEdition::RedAlert2).front(), "language.mix");
  EXPECT_EQ(implicitMixNames(GameEdition::YurisRevenge).front(), "langmd.mix");
  EXPECT_EQ(audioBagNames().size(), 101u);

  struct LayerCase {
    const char* name;
    ResourceLayer layer;
    const char* source;
  };
  // Only the first element spells out its type. The loop deduces the list type from it, which bare
  // braces alone could not provide.
  for (LayerCase c : {LayerCase{"expandmd07.mix", ResourceLayer::ModPatch, "mod"},
                      {"cameobw.mix", ResourceLayer::ExtensionRuntime, "engine"},
                      {"ra2md.mix", ResourceLayer::Expansion, "game"},
                      {"ra2.mix", ResourceLayer::BaseGame, "game"}}) {
    ArchiveDescriptorFields fields = defaultDescriptorFor(c.name);
    EXPECT_EQ(fields.layer, c.layer) << c.name;
    EXPECT_EQ(fields.source, c.source) << c.name;
  }
  // Here expandmd01.mix is placed in ModCore, although the default descriptor above puts
  // expandmd07.mix in ModPatch, so the choice of function matters for the layer.
  EXPECT_EQ(extraArchiveDescriptor("expandmd01.mix").layer, ResourceLayer::ModCore);
  EXPECT_EQ(extraArchiveDescriptor("expandmo01.mix").layer, ResourceLayer::ModPatch);
  for (const char* campaign :
       {"movie01.mix", "missionsmd.mix", "battle.mix", "battledata2.mix", "campaignmo.mix"}) {
    EXPECT_TRUE(isCampaignArchiveLeaf(campaign)) << campaign;
  }
  EXPECT_FALSE(isCampaignArchiveLeaf("expand01.mix"));
}

}  // namespace
}  // namespace veldrun
