// Random mutations of a rules file: building the rules, the art and every
// lazily built record either succeeds or fails with a rules error, never
// crashes or hangs, and no count taken from the content sizes an allocation.
#include <gtest/gtest.h>

#include <random>

#include "common/log.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Values chosen to hit conversions, clamps and counts.
constexpr std::string_view kHostileValues[] = {
    "-1",
    "0",
    "1e308",
    "-1e308",
    "Infinity",
    "-Infinity",
    "NaN",
    "4294967296",
    "99999999999999999999",
    "100%",
    "1e3%",
    "",
    ",",
    ",,,",
    "none",
    "Custom",
    "0x7fffffff",
    "yes",
    "(1,2,3)",
    "1,2",
    "a,b,c,d,e,f",
    "\xff\xfe",
    "999999x999999",
    "-5x-5",
    "255,128,0",
    "{4A582741-9839-11d1-B709-00A024DDAFD1}",
};
constexpr std::string_view kHostileKeys[] = {
    "WeaponCount",
    "Weapon2000000000",
    "EliteWeapon7",
    "Prerequisite.Lists",
    "Prerequisite.List99999999",
    "Foundation",
    "Foundation.X",
    "Foundation.Y",
    "Foundation.4000",
    "FoundationOutline.Length",
    "Speed",
    "ROT",
    "Sight",
    "Verses",
    "Versus.heavy",
    "Versus.heavy.ForceFire",
    "NextParticle",
    "HoldsWhat",
    "DamageSmokeOffset",
    "SelfHealing.EliteAmount",
    "Bounty.Value",
    "InitialPayload.Nums",
    "DockUnloadCell",
    "LaserThickness",
    "Locomotor",
    "SpeedType",
    "Armor",
    "InfDeath",
    "Owner",
    "PrismForwarding.MaxFeeds",
    "Image",
    "Side",
    "RadarEventDurations",
    "AllyParaDropNum",
    "SecretLab.PossibleBoons",
    "Missile.TrailerSeparation",
};
constexpr std::string_view kSections[] = {
    "General",    "MTNK",      "E1",        "GACNST",      "AP",
    "105mm",      "Cannon",    "Particles", "Spark",       "ParticleSystems",
    "ArmorTypes", "Countries", "Americans", "Sides",       "BuildingTypes",
    "Colors",     "ORCA",      "Warheads",  "WeaponTypes",
};

std::string mutate(std::string text, std::mt19937& random) {
  auto pick = [&](auto& list) {
    return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)];
  };
  int mutations = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < mutations; ++i) {
    switch (std::uniform_int_distribution<int>(0, 4)(random)) {
      case 0: {  // a hostile key in a hostile section
        text += "\n[" + std::string(pick(kSections)) + "]\n" + std::string(pick(kHostileKeys)) + "=" +
                std::string(pick(kHostileValues)) + "\n";
        break;
      }
      case 1: {  // a random byte changed
        if (text.empty()) break;
        size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
        text[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        break;
      }
      case 2: {  // a run of lines cut out
        size_t at = std::uniform_int_distribution<size_t>(0, text.size())(random);
        size_t length = std::uniform_int_distribution<size_t>(0, 400)(random);
        text.erase(at, length);
        break;
      }
      case 3: {  // a chunk repeated elsewhere
        size_t from = std::uniform_int_distribution<size_t>(0, text.size())(random);
        std::string chunk = text.substr(from, std::uniform_int_distribution<size_t>(0, 300)(random));
        text.insert(std::uniform_int_distribution<size_t>(0, text.size())(random), chunk);
        break;
      }
      default:  // a particle loop and a list entry pointing at it
        text += "\n[Particles]\n0=Spark\n[Spark]\nNextParticle=Spark2\n[Spark2]\nNextParticle=Spark\n";
        break;
    }
  }
  return text;
}

// Touches every lazily built record a match could ask for.
void exercise(Rules& rules, Art& art) {
  for (const TechnoRules* techno : rules.allTechnos()) {
    EXPECT_LE(techno->weapons.size(), techno->ini->entries().size());
    EXPECT_LE(techno->prerequisiteLists.size(), techno->ini->entries().size() + 1);
    for (const std::string* name : {&techno->primary, &techno->secondary, &techno->deathWeapon}) {
      if (name->empty()) continue;
      try {
        const WeaponRules& weapon = rules.getWeapon(*name);
        rules.getProjectile(weapon.projectile.empty() ? "none" : weapon.projectile);
        if (!weapon.warhead.empty()) rules.findWarhead(weapon.warhead);
        art.getProjectile(weapon.projectile.empty() ? "none" : weapon.projectile);
      } catch (const RulesError&) {
      }
    }
    if (const ObjectArt* record = art.findObject(techno->name, techno->type)) {
      EXPECT_LE(record->foundation.cells.size(), static_cast<size_t>(Foundation::kMaxCells));
      EXPECT_LE(record->foundation.outline.size(), static_cast<size_t>(Foundation::kMaxCells));
    }
  }
  for (int id = 0; id < static_cast<int>(rules.weaponTypes.size()); ++id) {
    try {
      rules.getWeaponByInternalId(id);
    } catch (const RulesError&) {
    }
  }
  for (int land = 0; land <= static_cast<int>(LandType::Cliff); ++land)
    rules.getLandRules(static_cast<LandType>(land));
  EXPECT_LE(rules.particles.types.size(), rules.getIni().sections().size() + 1);
}

TEST(RulesRobustness, RandomMutationsNeverCrash) {
  LogCapture quiet;  // the mutations warn a lot; keep the output readable
  std::mt19937 random(20240611);
  std::string original(testing::kMinimalRulesIni);
  bool anyBuilt = false;
  for (int round = 0; round < 300; ++round) {
    std::string mutated = mutate(original, random);
    auto source = testing::minimalContentSource();
    source->setFile("rulesmd.ini", mutated);
    try {
      Rules rules(prepareRulesIni(*source).ini);
      Art art(rules, prepareArtIni(*source).ini, nullptr);
      exercise(rules, art);
      anyBuilt = true;
    } catch (const RulesError&) {
      // Content the rules cannot be built from is reported, not crashed on.
    }
    quiet.clear();
  }
  EXPECT_TRUE(anyBuilt);  // the mutations do reach the record readers
}

}  // namespace
}  // namespace veldrun::rules
