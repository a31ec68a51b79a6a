// How the rules files combine (content preparation and per match), the
// game-mode catalogue and the content hash.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/rules/content/content_hash.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Checks how rules files are layered into one INI and what is derived from the result: the steps
// taken, the game modes and the content hash. Preparation merges the base and its variant; a match
// then adds the mode's override, the chosen mixins and the map, with later layers winning. Most
// tests start from an in-memory content source and replace or remove files in it before preparing
// or hashing again. The hash needs both the source and the modes read from it, because the modes
// name further files to include.
TEST(RulesMerge, FlatBountyCancelsInheritedRankBounties) {
  IniFile base(
      "[E1]\nBounty.RookieValue=10\nBounty.VeteranValue=20\nBounty.EliteValue=30\nCost=100\n"
      "[E2]\nBounty.EliteValue=5\n");
  // The flat value in the override removes the inherited rookie, veteran and elite values of E1,
  // which would otherwise outrank it. Other keys such as Cost stay, and E2 keeps its elite value
  // because its override has no flat bounty.
  mergeRules(base, IniFile("[E1]\nBounty.Value=50\n[E2]\nCost=3\n"));
  const IniSection& e1 = *base.getSection("E1");
  EXPECT_FALSE(e1.has("Bounty.RookieValue"));
  EXPECT_FALSE(e1.has("Bounty.EliteValue"));
  EXPECT_EQ(e1.getString("Bounty.Value"), "50");
  EXPECT_EQ(e1.getString("Cost"), "100");
  EXPECT_TRUE(base.getSection("E2")->has("Bounty.EliteValue"));
}

TEST(RulesMerge, OrderBaseVariantOverridesModeMixinMap) {
  testing::MinimalMatch plain;
  std::vector<std::string> prepared;
  // Preparation knows no mode or map yet, so its steps end with the variant.
  for (const MergeStep& step : plain.content.getRules().steps) prepared.push_back(step.file);
  EXPECT_EQ(prepared, (std::vector<std::string>{"rulesmd.ini", "rulesbw.ini"}));

  // Mode 1 brings in mpbattle.ini and the mixin option nodogengikills.ini; the map text is merged
  // last.
  MatchSetup setup;
  setup.modeId = 1;
  setup.mixinOptions = {"NoDogEngiKills"};
  testing::MinimalMatch match("[DOG]\nNatural=no\n[E1]\nCost=1\n", setup);
  std::vector<std::string> files;
  for (const MergeStep& step : match.match.rulesSteps) files.push_back(step.file);
  EXPECT_EQ(files, (std::vector<std::string>{"rulesmd.ini", "rulesbw.ini", "mpbattle.ini",
                                             "nodogengikills.ini", "map"}));
  Rules& rules = match.rules();
  EXPECT_TRUE(dynamic_cast<const TechnoRules&>(rules.getObject("ENGINEER", ObjectType::Infantry)).unnatural);
  EXPECT_FALSE(dynamic_cast<const TechnoRules&>(rules.getObject("DOG", ObjectType::Infantry))
                   .natural);  // the map wins
  // Sections are merged key by key: the map sets only the cost of E1, and its soylent value stays
  // at 100.
  EXPECT_EQ(dynamic_cast<const TechnoRules&>(rules.getObject("E1", ObjectType::Infantry)).cost, 1);
  EXPECT_EQ(dynamic_cast<const TechnoRules&>(rules.getObject("E1", ObjectType::Infantry)).soylent, 100);
  EXPECT_EQ(rules.mpDialogSettings.shortGame, true);  // from the mode file
}

TEST(RulesMerge, VariantReplacesTheProfilesSections) {
  auto source = testing::minimalContentSource();
  auto mentalOmega = std::make_unique<MemoryContentSource>("mental-omega");
  // The same files, plus the variant that replaces [Countries] wholesale.
  for (std::string_view name : {"rulesmd.ini", "artmd.ini", "aimd.ini"}) {
    // The file content is bytes, so the string is made from a pointer and a length, which also
    // keeps zero bytes.
    mentalOmega->setFile(std::string(name),
                         std::string(reinterpret_cast<const char*>(source->readFile(name)->data()),
                                     source->readFile(name)->size()));
  }
  for (std::string_view name : testing::kEngineRulesFiles) {
    mentalOmega->setFile(std::string(name), testing::embeddedText(name));
  }
  // Two behaviours in one file: [Countries] replaces the base section as a whole, leaving just
  // these two entries, whereas [E1] is merged and only changes its cost.
  mentalOmega->setFile("rulesmo.ini", "[Countries]\n0=Americans\n1=Neutral\n[E1]\nCost=999\n");
  mentalOmega->setFile("artmo.ini", "[E1]\nCameo=E1ICON\n");
  mentalOmega->setFile("aimo.ini", "[TeamTypes]\n");
  CombinedIni rules = prepareRulesIni(*mentalOmega);
  // Step 0 is the base file, so the variant and its replaced sections are found at index 1.
  EXPECT_EQ(rules.steps[1].file, "rulesmo.ini");
  EXPECT_EQ(rules.steps[1].replacedSections, std::vector<std::string>{"Countries"});
  EXPECT_EQ(rules.ini.getSection("Countries")->entries().size(), 2u);
  EXPECT_EQ(rules.ini.getSection("E1")->getString("Cost"), "999");
  EXPECT_EQ(prepareArtIni(*mentalOmega).ini.getSection("E1")->getString("Cameo"), "E1ICON");
}

TEST(RulesMerge, MissingRequiredFileFails) {
  auto source = testing::minimalContentSource();
  // The variant file is required, so its absence has to stop the preparation instead of being
  // skipped.
  source->removeFile("rulesbw.ini");
  try {
    prepareRulesIni(*source);
    // Reached only if nothing was thrown. FAIL() records the failure and returns, so the handler
    // below cannot hide it.
    FAIL();
  } catch (const RulesError& e) {
    EXPECT_STREQ(e.what(),
                 "Required INI file \"rulesbw.ini\" is not available in the mounted resource layers.");
  }
}

TEST(GameModes, CatalogueEntries) {
  testing::MinimalMatch match;
  const GameModes& modes = match.content.getMpModes();
  ASSERT_EQ(modes.getAll().size(), 9u);
  const GameMode& battle = modes.getById(1);
  EXPECT_EQ(battle.type, GameModeType::Battle);
  EXPECT_EQ(battle.rulesOverride, "mpbattle.ini");
  EXPECT_EQ(battle.label, "GUI:Battle");
  // Kept as text and not as a boolean, hence the comparison with a string.
  EXPECT_EQ(battle.randomMapsAllowed, "true");
  EXPECT_EQ(battle.mpDialogSettings.shortGame, true);
  EXPECT_TRUE(modes.getById(2).aiAllowed);
  EXPECT_FALSE(modes.getById(3).aiAllowed);
  EXPECT_EQ(modes.getById(2).mpDialogSettings.alliesAllowed, false);
  EXPECT_EQ(modes.getById(5).type, GameModeType::ManBattle);
  EXPECT_FALSE(modes.hasId(42));
  // An unknown id throws, so callers that are not sure of one have to ask hasId() first.
  try {
    modes.getById(42);
    FAIL();
  } catch (const RulesError& e) {
    EXPECT_STREQ(e.what(), "No game mode found with id 42");
  }

  // Stands in for the loader of override files and returns an empty INI, so that only the parsing
  // of the catalogue entries is tested.
  auto none = [](std::string_view) { return IniFile(); };
  // The key is the mode's id and the third value its rules override. A [Skirmish] entry gets the
  // type Battle.
  GameModes skirmish = GameModes::read(IniFile("[Skirmish]\n11=a, b, c.ini, d, e, f\n"), none);
  EXPECT_EQ(skirmish.getById(11).type, GameModeType::Battle);
  EXPECT_EQ(skirmish.getById(11).rulesOverride, "c.ini");
  try {
    // Four values are one short of the minimum of five, and the message names the entry by its
    // key.
    GameModes::read(IniFile("[Battle]\n1=a,b,c,d\n"), none);
    FAIL();
  } catch (const RulesError& e) {
    EXPECT_STREQ(e.what(), "Invalid format for mp mode entry \"1\". Expected at least 5 values.");
  }
}

TEST(ContentHash, ChangesWithOneByteOfAnOverrideFile) {
  auto source = testing::minimalContentSource();
  GameModes modes = readGameModes(*source);
  uint32_t original = computeModHash(*source, modes);
  // Hashing twice without a change must agree, or the comparisons below would prove nothing.
  EXPECT_EQ(computeModHash(*source, modes), original);

  std::string rulesbw = testing::embeddedText("rulesbw.ini");
  source->setFile("rulesbw.ini", rulesbw + "\n[E1]\nCost=101\n");
  EXPECT_NE(computeModHash(*source, modes), original);
  // Putting the old text back restores the old hash, so it depends on the content alone and not on
  // the edits made in between.
  source->setFile("rulesbw.ini", rulesbw);
  EXPECT_EQ(computeModHash(*source, modes), original);

  // The length of 8 is needed because the bytes contain zeros; without it the string would end
  // after the first byte.
  source->setFile("shroud.shp", std::string("\x01\x00\x3c\x00\x1e\x00\x01\x00", 8));  // raw bytes count too
  EXPECT_NE(computeModHash(*source, modes), original);
}

TEST(ContentHash, HashesTheEffectiveTextNotTheBytes) {
  // Comments and spacing do not reach the merged text, so they do not count.
  auto source = testing::minimalContentSource();
  GameModes modes = readGameModes(*source);
  uint32_t original = computeModHash(*source, modes);
  // Adds a comment line, a different line ending and blank lines, none of which leaves a key or
  // value behind.
  source->setFile("nodogengikills.ini",
                  "; comment\r\n" + testing::embeddedText("nodogengikills.ini") + "\n\n");
  EXPECT_EQ(computeModHash(*source, modes), original);
}

TEST(ContentHash, FilesIdentityAndFailures) {
  auto source = testing::minimalContentSource();
  GameModes modes = readGameModes(*source);
  std::vector<std::string> files = contentHashFiles(*source, modes);
  // The first eight files have a fixed order, and the mode files come at the end. Comparing ranges
  // from both ends leaves room for other files between them.
  EXPECT_EQ(std::vector<std::string>(files.begin(), files.begin() + 8),
            (std::vector<std::string>{"rulesbw.ini", "artbw.ini", "mpmodesbw.ini", "shroud.shp",
                                      "rulesmd.ini", "artmd.ini", "aimd.ini", "nodogengikills.ini"}));
  // The mode files that are present, in catalogue order.
  EXPECT_EQ(std::vector<std::string>(files.end() - 2, files.end()),
            (std::vector<std::string>{"mpbattle.ini", "mpfreeforallmd.ini"}));

  RulesContent content;
  // The hash exists only after loading; an object that has not loaded anything throws, as the end
  // of this test shows.
  content.loadRules(*source);
  std::string identity = content.getContentIdentity();
  // The identity starts with the hash in lower-case hexadecimal without a prefix, so 0xabc below
  // gives "abc". The mod name follows, or "none" if there is none.
  EXPECT_EQ(identity, fmt::format("{:x}.yr.mod:none.none", content.getModHash()));
  source->setModName("Mod A");
  EXPECT_EQ(contentIdentity(0xabc, *source), "abc.yr.mod:Mod A.none");
  EXPECT_EQ(RulesContent::getVersion(), "0.1");

  // The modes were read before the removal, so the error comes from the hashing itself. A missing
  // file is an error and is not left out of the hash silently.
  source->removeFile("shroud.shp");
  try {
    computeModHash(*source, modes);
    FAIL();
  } catch (const RulesError& e) {
    EXPECT_STREQ(e.what(), "File shroud.shp not found for hashing");
  }
  RulesContent empty;
  EXPECT_THROW(empty.getModHash(), RulesError);
  EXPECT_THROW(empty.getArt(), RulesError);
}

}  // namespace
}  // namespace veldrun::rules
