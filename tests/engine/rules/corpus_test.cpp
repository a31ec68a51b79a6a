// A real community rules override (a game-options file of a released client
// package) merged onto the minimal content as a game mode's rules file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/log.h"
#include "support/rules/minimal_content.h"
#include "support/test_paths.h"

namespace veldrun::rules {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RulesCorpus, ClassicModeMergesAsAModeFile) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  std::string classic = readFile(corpus / "ra2-classic-mode.ini");
  ASSERT_FALSE(classic.empty());

  auto source = testing::minimalContentSource();
  source->setFile("mpbattle.ini", classic);
  RulesContent content;
  content.loadRules(*source);
  LogCapture log;
  MatchSetup setup;
  setup.modeId = 1;
  MatchContent match = content.prepareMatch(*source, setup);
  for (const std::string& line : log.lines(LogLevel::Warn)) ADD_FAILURE() << line;

  Rules& rules = *match.rules;
  EXPECT_EQ(rules.combatDamage.ivanDamage, 400);
  EXPECT_EQ(rules.general.baseUnit, (std::vector<std::string>{"AMCV", "SMCV"}));
  const auto& e1 = dynamic_cast<const TechnoRules&>(rules.getObject("E1", ObjectType::Infantry));
  EXPECT_EQ(e1.eliteOccupyWeapon, "UCPara");
  const auto& engineer = dynamic_cast<const TechnoRules&>(rules.getObject("ENGINEER", ObjectType::Infantry));
  EXPECT_TRUE(engineer.isAvailableTo("Americans"));
  EXPECT_FALSE(engineer.isAvailableTo("Russians"));
  // Every record still reads, and every weapon it names that has a section builds.
  for (const TechnoRules* techno : rules.allTechnos()) {
    for (const std::string* weapon : {&techno->primary, &techno->secondary, &techno->eliteOccupyWeapon}) {
      if (!weapon->empty() && rules.getIni().getSection(*weapon)) {
        EXPECT_NO_THROW(rules.getWeapon(*weapon));
      }
    }
  }
}

TEST(RulesCorpus, ClassicModeMergesAsAMixin) {
  VELDRUN_REQUIRE_CORPUS(corpus);
  testing::MinimalMatch match(readFile(corpus / "ra2-classic-mode.ini"));
  EXPECT_EQ(match.rules().combatDamage.ivanDamage, 400);
  EXPECT_GT(match.rules().buildingTypes.size(), 0u);
}

}  // namespace
}  // namespace veldrun::rules
