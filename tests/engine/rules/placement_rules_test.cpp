// What production and placement read: prerequisites with generic groups and
// alternatives, building foundations and the land types' speed modifiers.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/rules/art/foundation.h"
#include "engine/rules/objects/prerequisites.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Checks the conditions under which something may be produced or placed. Prerequisite tests build
// a vehicle with unit() and ask met() whether a set of owned buildings, a theater and stolen
// technologies satisfy it. The generic group names are resolved through the match's general rules,
// so both helpers depend on the same match. Foundation and land tests mostly skip the fixture and
// read small INI sections directly, with attention to capped sizes and to modifiers that override
// what the section says.
class PrerequisiteFixture : public ::testing::Test {
 protected:
  // The alternate power plant is named here so that YAPOWR can stand in for the POWER group in the
  // tests.
  testing::MinimalMatch match{"[General]\nPrerequisitePowerAlternate=YAPOWR\n"};

  IniFile sections;

  // The name and type are fixed, since the prerequisite tests vary only the keys.
  TechnoRules unit(std::string_view body) {
    return testing::buildTechno(match.rules(), sections, ObjectType::Vehicle, body, "UNIT");
  }
  // Owned names go into a case-insensitive set, which lets "gapile" satisfy GAPILE. The defaults
  // describe a temperate map and no stolen technologies, so a test names only what it is about.
  bool met(const TechnoRules& record, std::initializer_list<std::string> owned,
           std::string theater = "TEMPERATE", std::set<int64_t> stolen = {}) {
    CaseInsensitiveSet ownedTypes;
    for (const std::string& name : owned) ownedTypes.insert(name);
    return prerequisitesMet(record,
                            {match.rules().general.prerequisites, ownedTypes, std::move(theater), stolen});
  }
};

TEST_F(PrerequisiteFixture, AlternativesGenericGroupsAndNegatives) {
  // Names are trimmed and put in upper case. Every entry of one list is needed, but one complete
  // list is enough: GAWEAP alone passes through List1, while GAPOWR alone leaves TECH open.
  TechnoRules record = unit("Prerequisite=power, tech\nPrerequisite.List1=GAWEAP\n");
  EXPECT_EQ(record.prerequisite, (std::vector<std::string>{"POWER", "TECH"}));
  EXPECT_TRUE(met(record, {"GAPOWR", "GATECH"}));
  EXPECT_TRUE(met(record, {"NAPOWR", "NATECH"}));
  EXPECT_TRUE(met(record, {"GAWEAP"}));
  EXPECT_FALSE(met(record, {"GAPOWR"}));
  EXPECT_TRUE(met(record, {"YAPOWR", "GATECH"}));  // an alternate of POWER

  // A negative entry is a veto: owning NAWEAP blocks the unit even though List1 is satisfied.
  TechnoRules negative =
      unit("Prerequisite=POWER,TECH\nPrerequisite.List1=GAWEAP\nPrerequisite.Negative=NAWEAP\n");
  EXPECT_TRUE(met(negative, {"GAWEAP"}));
  EXPECT_FALSE(met(negative, {"GAWEAP", "NAWEAP"}));
}

TEST_F(PrerequisiteFixture, ListsComeFromThePresentKeysOnly) {
  // Prerequisite.Lists names far more lists than exist; only the present ones count.
  TechnoRules record =
      unit("Prerequisite.Lists=4000000000\nPrerequisite.List0=GAPILE\nPrerequisite.List7=NAHAND\n");
  // The keys 0 and 7 give two lists side by side; the numbers between them are not filled with
  // empty ones.
  ASSERT_EQ(record.prerequisiteLists.size(), 2u);
  EXPECT_TRUE(met(record, {"NAHAND"}));
  EXPECT_TRUE(met(record, {"gapile"}));
  // A name that nothing owned matches stays unmet, whereas a record without prerequisites is met
  // with nothing owned.
  EXPECT_FALSE(met(unit("Prerequisite=FOO\n"), {}));
  EXPECT_TRUE(met(unit(""), {}));
}

TEST_F(PrerequisiteFixture, TheatersAndStolenTechs) {
  // One matching theater from the list is enough.
  TechnoRules theater = unit("Prerequisite.RequiredTheaters=snow,Urban\n");
  EXPECT_TRUE(met(theater, {}, "snow"));
  EXPECT_FALSE(met(theater, {}, "TEMPERATE"));
  // Zero and negative indexes are dropped, so this list ends up empty and demands nothing.
  EXPECT_TRUE(unit("Prerequisite.StolenTechs=0,-1\n").stolenTechs.empty());
  TechnoRules stolen = unit("Prerequisite.StolenTechs=2,-4,5\n");
  EXPECT_EQ(stolen.stolenTechs, (std::vector<int64_t>{2, 5}));
  // All listed technologies are needed: 2 without 5 fails, and the additional 7 below does no
  // harm.
  EXPECT_FALSE(met(stolen, {}, "TEMPERATE", {2}));
  EXPECT_TRUE(met(stolen, {}, "TEMPERATE", {2, 5, 7}));
}

TEST(Foundation, SizesAndCustomCells) {
  // The INI file dies when the lambda returns; the foundation is returned by value.
  auto read = [](std::string_view body) {
    IniFile ini("[ART]\n" + std::string(body));
    return Foundation::read(*ini.getSection("ART"));
  };
  Foundation plain = read("Foundation=3x2\n");
  EXPECT_EQ(plain.width, 3);
  EXPECT_EQ(plain.height, 2);
  EXPECT_FALSE(plain.custom);
  // A side of 0 is raised to 1, the same size a missing key gives.
  Foundation zero = read("Foundation=2x0\n");
  EXPECT_EQ(zero.width, 2);
  EXPECT_EQ(zero.height, 1);
  EXPECT_EQ(read("").width, 1);

  // Custom without any listed cell means the full rectangle, 3 x 2 = 6 cells.
  Foundation whole = read("Foundation=Custom\nFoundation.X=3\nFoundation.Y=2\n");
  EXPECT_TRUE(whole.custom);
  EXPECT_EQ(whole.cells.size(), 6u);

  // The area is 6, so cell keys run from 0 to 5. Key 2 repeats (0,0), and key 3 has x = 3 where
  // the last column is 2. The outline may reach one cell past each edge, so (-1,-1) and (3,2) stay
  // and (4,0) goes.
  Foundation listed = read(
      "Foundation=custom\nFoundation.X=3\nFoundation.Y=2\nFoundation.1=2,1\nFoundation.0=0,0\nFoundation.2=0,"
      "0\n"
      "Foundation.3=3,0\nFoundation.6=1,1\nFoundationOutline.0=-1,-1\nFoundationOutline.1=3,2\n"
      "FoundationOutline.2=4,0\n");
  EXPECT_EQ(listed.cells, (std::vector<FoundationCell>{
                              {0, 0}, {2, 1}}));  // by key number; duplicate, outside, beyond 6 dropped
  EXPECT_EQ(listed.outline, (std::vector<FoundationCell>{{-1, -1}, {3, 2}}));
}

TEST(Foundation, AreasAreCappedAndCountsNeverLooped) {
  LogCapture log;
  // Both sides are cut to 64, giving 4096 cells: key 4095 is the last one taken and 4096 is
  // dropped. The outline cell (64,64) lies in the one-cell margin. The stated length is far too
  // large to loop over or allocate from.
  IniFile ini(
      "[ART]\nFoundation=Custom\nFoundation.X=100000\nFoundation.Y=1e9\nFoundation.4095=63,63\n"
      "Foundation.4096=1,1\nFoundationOutline.Length=9999999999\nFoundationOutline.4095=64,64\n");
  Foundation huge = Foundation::read(*ini.getSection("ART"));
  EXPECT_EQ(huge.width, Foundation::kMaxSide);
  EXPECT_EQ(huge.height, Foundation::kMaxSide);
  EXPECT_EQ(huge.cells, (std::vector<FoundationCell>{{63, 63}}));
  EXPECT_EQ(huge.outline, (std::vector<FoundationCell>{{64, 64}}));
  EXPECT_TRUE(log.contains("is above the cap of 64"));

  // The cap holds for the short WxH form as well.
  IniFile plain("[ART]\nFoundation=100000x3\n");
  EXPECT_EQ(Foundation::read(*plain.getSection("ART")).width, Foundation::kMaxSide);
}

TEST(LandRules, SpeedModifiers) {
  IniFile ini(
      "[Rough]\nTrack=50%\nWheel=75%\nFoot=100%\nHover=30%\nBuildable=yes\n[Rock]\nTrack=0%\nFoot=80%\n");
  LandRules rough(LandType::Rough, *ini.getSection("Rough"));
  EXPECT_TRUE(rough.isBuildable());
  EXPECT_EQ(rough.getSpeedModifier(SpeedType::Track), 0.5);
  EXPECT_EQ(rough.getSpeedModifier(SpeedType::Wheel), 0.75);
  EXPECT_EQ(rough.getSpeedModifier(SpeedType::Foot), 1);
  // The section says 30%, yet the modifier for hovering is 1: the key has no effect here.
  EXPECT_EQ(rough.getSpeedModifier(SpeedType::Hover), 1);
  EXPECT_EQ(rough.getSpeedModifier(SpeedType::Float), 1);  // none given
  // The land type and its section have different names: Cliff reads [Rock]. Foot is given as 80%
  // but follows the track value of 0.
  LandRules rock(LandType::Cliff, *ini.getSection("Rock"));
  EXPECT_EQ(rock.getSpeedModifier(SpeedType::Foot), 0);  // tracks stopped: feet too
  EXPECT_EQ(landSectionName(LandType::Cliff), "Rock");
}

TEST(LandRules, BuiltOnFirstUseFromTheRulesSection) {
  testing::MinimalMatch match;
  const LandRules& water = match.rules().getLandRules(LandType::Water);
  EXPECT_EQ(water.getSpeedModifier(SpeedType::Float), 1);
  EXPECT_EQ(water.getSpeedModifier(SpeedType::Track), 0);
  // The same address twice shows that the record is built once and then kept, not rebuilt for each
  // call.
  EXPECT_EQ(&water, &match.rules().getLandRules(LandType::Water));
  EXPECT_EQ(match.rules().getLandRules(LandType::Cliff).getSpeedModifier(SpeedType::Wheel), 0);
  EXPECT_FALSE(match.rules().getLandRules(LandType::Railroad).isBuildable());  // created empty
}

}  // namespace
}  // namespace veldrun::rules
