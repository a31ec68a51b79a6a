// Weapons, projectiles and warheads: their conversions, the Ivan-bomb
// fallbacks, the colour rule and the armour-versus model with custom armours.
#include <gtest/gtest.h>

#include <cmath>

#include "common/log.h"
#include "engine/rules/combat/armor_registry.h"
#include "engine/rules/combat/colour_rule.h"
#include "engine/rules/combat/projectile_rules.h"
#include "engine/rules/combat/warhead_rules.h"
#include "engine/rules/combat/weapon_rules.h"
#include "engine/rules/global/global_records.h"

namespace veldrun::rules {
namespace {

// Returns the section by value, because the IniFile that owns it ends with this function.
IniSection sectionOf(std::string_view name, std::string_view body) {
  IniFile ini("[" + std::string(name) + "]\n" + std::string(body));
  return *ini.getSection(name);
}

WeaponRules weapon(std::string_view body, const CombatDamageRules& combat = {}) {
  return WeaponRules("W", sectionOf("W", body), combat);
}

TEST(WeaponRules, RangeSpeedAndLaserThickness) {
  EXPECT_TRUE(weapon("Range=-2\n").hasUnlimitedRange());
  EXPECT_EQ(weapon("Range=5.5\n").range, 5.5);
  // Speed is a percentage of 256, so 50 becomes 128, while iniSpeed keeps the number as written. A
  // negative projectile range is raised to 0, but a missing one reads 390.
  EXPECT_EQ(weapon("Speed=100\n").speed, 256);
  EXPECT_EQ(weapon("Speed=50\n").speed, 128);
  EXPECT_EQ(weapon("Speed=50\n").iniSpeed, 50);
  EXPECT_EQ(weapon("ProjectileRange=-5\n").projectileRange, 0);
  EXPECT_EQ(weapon("").projectileRange, 390);

  struct Case {
    std::string_view text;
    int thickness;
  };
  // Above 8 is capped and fractions are cut off, so 2.7 gives 2; a negative or infinite value ends
  // at 3, the same as a missing key.
  for (const Case& c : {Case{"", 3}, Case{"LaserThickness=12\n", 8}, Case{"LaserThickness=2.7\n", 2},
                        Case{"LaserThickness=-0.5\n", 3}, Case{"LaserThickness=Infinity\n", 3}}) {
    EXPECT_EQ(weapon(c.text).laserThickness, c.thickness) << c.text;
  }
}

TEST(ColourRule, FirstThreeNumbersRoundedAndClamped) {
  // The extra parentheses around each Color keep the macro from taking the commas inside the
  // braces as argument separators.
  EXPECT_EQ(parseColourRule("255,128,0"), (Color{255, 128, 0}));
  EXPECT_EQ(parseColourRule("300,-5,10.6"), (Color{255, 0, 11}));
  // Brackets and spaces are skipped and the fourth number, 78, is ignored; with fewer than three
  // numbers there is no colour at all.
  EXPECT_EQ(parseColourRule("(12, 34, 56) extra 78"), (Color{12, 34, 56}));
  EXPECT_FALSE(parseColourRule("10,20"));
  EXPECT_FALSE(parseColourRule(""));
  EXPECT_EQ(weapon("LaserInnerColor=255,128,0\n").laserInnerColor, (Color{255, 128, 0}));
  EXPECT_FALSE(weapon("LaserInnerColor=1,2\n").laserInnerColor);
  EXPECT_FALSE(weapon("").aresWeaponVisuals.beamColor);
  EXPECT_EQ(weapon("Bolt.Color2=1,2,3\n").aresWeaponVisuals.boltColors[1], (Color{1, 2, 3}));
}

TEST(WeaponRules, IvanBombFallsBackToCombatDamage) {
  CombatDamageRules combat;
  combat.ivanDamage = 2000;
  combat.ivanTimedDelay = 450;
  combat.ivanIconFlickerRate = 20;
  combat.ivanWarhead = "IvanWH";
  combat.canDetonateDeathBomb = false;

  // This weapon has no IvanBomb keys, so damage, delay, warhead, flicker rate and the death-bomb
  // permission all come from the combat rules. The argument tells whether the target is an ally.
  EffectiveIvanBomb fallback = weapon("", combat).effectiveIvanBomb(false);
  EXPECT_FALSE(fallback.deathBomb);
  EXPECT_EQ(fallback.damage, 2000);
  EXPECT_EQ(fallback.delay, 450);
  EXPECT_EQ(fallback.warhead, "IvanWH");
  EXPECT_EQ(fallback.flickerRate, 20);
  EXPECT_TRUE(fallback.canDetonateTimeBomb);
  EXPECT_FALSE(fallback.canDetonateDeathBomb);

  WeaponRules own = weapon(
      "IvanBomb.Damage=300\nIvanBomb.Delay=-40\nIvanBomb.FlickerRate=abc\nIvanBomb.Warhead=MyWH\n"
      "IvanBomb.DeathBombOnAllies=yes\nIvanBomb.CanDetonateDeathBomb=yes\n",
      combat);
  // The weapon's own keys win over the combat rules, even turning the death-bomb permission from
  // no to yes. DeathBombOnAllies shows only when the target is an ally, so the same weapon gives a
  // timed bomb here and a death bomb below.
  EffectiveIvanBomb onEnemy = own.effectiveIvanBomb(false);
  EXPECT_EQ(onEnemy.damage, 300);
  EXPECT_EQ(onEnemy.delay, 0);         // never negative
  EXPECT_EQ(onEnemy.flickerRate, 20);  // not a number: the combat default
  EXPECT_EQ(onEnemy.warhead, "MyWH");
  EXPECT_TRUE(onEnemy.canDetonateDeathBomb);
  EffectiveIvanBomb onAlly = own.effectiveIvanBomb(true);
  EXPECT_TRUE(onAlly.deathBomb);
  EXPECT_EQ(onAlly.delay, -1);  // a death bomb has no timer
}

// Wave.ReverseAgainstVehicles follows IsMagBeam when it is missing, but an explicit no wins over
// it.
TEST(WeaponRules, WaveReversalDefaultsToMagBeam) {
  EXPECT_TRUE(weapon("IsMagBeam=yes\n").aresWeaponVisuals.waveReverseAgainstVehicles);
  EXPECT_FALSE(
      weapon("IsMagBeam=yes\nWave.ReverseAgainstVehicles=no\n").aresWeaponVisuals.waveReverseAgainstVehicles);
  EXPECT_FALSE(weapon("").aresChronoPrison);
  // The record is present for an abductor and absent for a plain weapon, so it must be tested
  // before use. The percentage becomes a fraction and the negative health is raised to 0.
  WeaponRules abductor = weapon("Abductor=yes\nAbductor.AbductBelowPercent=50%\nAbductor.MaxHealth=-3\n");
  ASSERT_TRUE(abductor.aresChronoPrison);
  EXPECT_EQ(abductor.aresChronoPrison->abductBelowPercent, 0.5);
  EXPECT_EQ(abductor.aresChronoPrison->maxHealth, 0);
}

TEST(ProjectileRules, AccelerationAndAnimationClamps) {
  auto projectile = [](std::string_view body) { return ProjectileRules(sectionOf("P", body)); };
  // With ROT=1 and no Acceleration key the acceleration is infinite; an explicit value still wins.
  // Without ROT, a missing or zero Acceleration gives 3.
  EXPECT_TRUE(std::isinf(projectile("ROT=1\n").acceleration));
  EXPECT_EQ(projectile("ROT=1\nAcceleration=5\n").acceleration, 5);
  EXPECT_EQ(projectile("").acceleration, 3);
  EXPECT_EQ(projectile("Acceleration=0\n").acceleration, 3);
  // ROT counts 256ths of a full turn and is stored in degrees: 5 × 360 / 256 = 7.03125.
  EXPECT_NEAR(projectile("ROT=5\n").rot, 7.03125, 1e-12);
  EXPECT_EQ(projectile("AnimLength=0\nAnimRate=-3.5\n").animLength, 1);
  // The sign is dropped and the fraction cut off, so -3.5 becomes 3; an animation length of 0 is
  // raised to 1, and an accuracy above 100% is held at 1.
  EXPECT_EQ(projectile("AnimRate=-3.5\n").animRate, 3);
  EXPECT_EQ(projectile("RetargetAccuracy=150%\n").retargetAccuracy, 1);
  EXPECT_FALSE(projectile("").ballisticScatterMin);
  EXPECT_TRUE(projectile("").isAntiGround);
  EXPECT_EQ(projectile("Image=null\n").imageName, "P");
}

// GoogleTest makes a new fixture for each test, so armours registered in one test are not in the
// registry of the next.
class WarheadFixture : public ::testing::Test {
 protected:
  ArmorRegistry armors;
  WarheadRules warhead(std::string_view body, std::string name = "WH") {
    return WarheadRules(name, sectionOf(name, body), armors);
  }
};

TEST_F(WarheadFixture, VersesCoverOnlyTheListedBuiltInArmours) {
  // Values belong to armour ids by position: id 0 gets 1 and id 2 gets 0.8. Id 3 has no value,
  // which is not the same as 0, and the warhead cannot engage it.
  WarheadRules wh = warhead("Verses=100%,90%,80%\n");
  EXPECT_EQ(wh.multiplierFor(0), 1);
  EXPECT_EQ(wh.multiplierFor(2), 0.8);
  EXPECT_FALSE(wh.multiplierFor(3));
  EXPECT_FALSE(wh.canEngage(3));
  EXPECT_TRUE(wh.canEngage(1, TargetingGate::PassiveAcquire));
}

TEST_F(WarheadFixture, CustomArmoursInheritOrTakeTheirDefault) {
  IniFile types("[ArmorTypes]\nShield=50%\nHard=heavy\nOdd=nosucharmour\nheavy=10%\n");
  armors.readArmorTypes(*types.getSection("ArmorTypes"));
  // Custom armours take ids from 100 in file order: Shield 100, Hard 101, Odd 102. Lookup ignores
  // case and surrounding spaces.
  EXPECT_EQ(armors.find("Shield"), 100);
  EXPECT_EQ(armors.find(" hard "), 101);
  EXPECT_EQ(armors.find("heavy"), 5);  // registering a built-in name keeps its id
  EXPECT_EQ(armors.byId(100)->defaultMultiplier, 0.5);

  // The sixth value, 30%, belongs to heavy with id 5, and Hard inherits it.
  WarheadRules wh = warhead("Verses=100%,100%,100%,100%,100%,30%\n");
  EXPECT_EQ(wh.multiplierFor(100), 0.5);  // its own default
  EXPECT_EQ(wh.multiplierFor(101), 0.3);  // heavy's value
  EXPECT_EQ(wh.multiplierFor(102), 1);    // inherits from an unknown armour: 1
  WarheadRules noHeavy = warhead("Verses=100%\n");
  EXPECT_EQ(noHeavy.multiplierFor(101), 1);  // heavy has no value: Hard's default
}

TEST_F(WarheadFixture, VersusKeysRefineMultipliersAndGates) {
  // The capture starts before the warhead is built so that it catches the warning about the
  // unknown armour.
  LogCapture log;
  WarheadRules wh = warhead(
      "Verses=100%,100%,100%,100%,100%,100%\nVersus.heavy=0%\nVersus.heavy.ForceFire=yes\n"
      "Versus.plate=1%\nVersus.light=2%\nVersus.medium=abc\nVersus.flak.Retaliate=maybe\nVersus.bogus=50%\n");
  // A multiplier of 0 closes the gates, and the explicit ForceFire=yes opens only that one again.
  // The ids checked here are flak 1, plate 2, light 3, medium 4 and heavy 5.
  EXPECT_EQ(wh.multiplierFor(5), 0);
  EXPECT_TRUE(wh.armorVersusBehavior.at(5).forceFire);
  EXPECT_FALSE(wh.armorVersusBehavior.at(5).retaliate);
  EXPECT_TRUE(wh.canEngage(5, TargetingGate::ForceFire));
  EXPECT_FALSE(wh.canEngage(5, TargetingGate::PassiveAcquire));
  EXPECT_TRUE(wh.canEngage(5));  // force-fire is open

  ArmorGates plate = wh.armorVersusBehavior.at(2);  // 1%: forced attacks only
  EXPECT_TRUE(plate.forceFire);
  EXPECT_FALSE(plate.retaliate);
  ArmorGates light = wh.armorVersusBehavior.at(3);  // 2%: retaliation too, still no acquisition
  EXPECT_TRUE(light.retaliate);
  EXPECT_FALSE(light.passiveAcquire);
  EXPECT_EQ(wh.multiplierFor(4), 1);                    // unreadable keeps the previous multiplier
  EXPECT_TRUE(wh.armorVersusBehavior.at(1).retaliate);  // unreadable gate text reads yes
  EXPECT_TRUE(log.contains(
      "[AresArmor] Warhead \"WH\" names an unknown armour \"bogus\" in \"Versus.bogus\"; ignoring it."));
}

TEST_F(WarheadFixture, FieldDefaultsThatDependOnOtherKeys) {
  // AffectsOwner follows AffectsAllies unless it has a key of its own.
  EXPECT_FALSE(warhead("AffectsAllies=no\n").affectsOwner);
  EXPECT_TRUE(warhead("AffectsAllies=no\nAffectsOwner=yes\n").affectsOwner);
  // The permanent flag counts only on a warhead that has MindControl itself.
  EXPECT_FALSE(warhead("MindControl.Permanent=yes\n").mindControlPermanent);
  EXPECT_TRUE(warhead("MindControl=yes\nMindControl.Permanent=yes\n").mindControlPermanent);
  // The default animation depends on the section being named NUKE; writing none removes it.
  EXPECT_EQ(warhead("", "NUKE").preImpactAnim, "NUKEBALL");
  EXPECT_FALSE(warhead("PreImpactAnim=none\n", "NUKE").preImpactAnim);
  EXPECT_FALSE(warhead("InfDeathAnim=<None>\n").infDeathAnim);
  // InfDeath takes a name or a number.
  EXPECT_EQ(warhead("InfDeath=Fire\n").infDeath, InfDeath::Fire);
  EXPECT_EQ(warhead("InfDeath=5\n").infDeath, InfDeath::Electro);
  EXPECT_EQ(warhead("Damage.Deployed=50%\n").deployedDamage, 0.5);
  // When both spellings are present, Deployed.Damage wins over Damage.Deployed.
  EXPECT_EQ(warhead("Damage.Deployed=50%\nDeployed.Damage=25%\n").deployedDamage, 0.25);
  EXPECT_EQ(warhead("EMP.Cap=12.9\n").empCap, 12);
  EXPECT_FALSE(warhead("").aresAttachEffect);
}

}  // namespace
}  // namespace veldrun::rules
