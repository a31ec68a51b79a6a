// Techno records: the unit conversions, the locomotor → speed type → speed
// chain and the defaults that depend on the object type or on other keys.
#include <gtest/gtest.h>

#include <cmath>

#include "common/log.h"
#include "support/rules/minimal_content.h"

namespace veldrun::rules {
namespace {

// Content names a locomotor by its class id. These two differ only in the last digit of the first
// group, so a slip there silently tests another locomotor.
constexpr std::string_view kVehicleLocomotor = "{4A582741-9839-11d1-B709-00A024DDAFD1}";
constexpr std::string_view kHoverLocomotor = "{4A582742-9839-11d1-B709-00A024DDAFD1}";

// A record of the given type built from one section over the minimal rules.
class TechnoFixture : public ::testing::Test {
 protected:
  testing::MinimalMatch match;

  IniFile sections;

  // The name matters as well as the body: warnings quote it, and some defaults depend on it, as
  // for YAPOWR and COW.
  TechnoRules build(ObjectType type, std::string_view body, std::string name = "TESTUNIT") {
    return testing::buildTechno(match.rules(), sections, type, body, name);
  }
};

TEST_F(TechnoFixture, SpeedDependsOnTheLocomotorDivisorAndIsCapped) {
  struct Case {
    std::string_view locomotor;
    std::string_view speed;
    double leptons;
  };
  // Speed becomes 256 × Speed / divisor, with a divisor of 65 for the vehicle locomotor and 100
  // for hover: 256 × 6 / 100 is 15.36. A Speed of 100 would give about 393.8 and is held at 256.
  const Case cases[] = {
      {kVehicleLocomotor, "6", 256.0 * 6 / 65},  // about 23.63
      {kHoverLocomotor, "6", 15.36},
      {kVehicleLocomotor, "100", 256},  // capped
      {"", "6", 256.0 * 6 / 65},        // a vehicle without a locomotor moves by Chrono (65)
  };
  for (const Case& c : cases) {
    std::string text = "Speed=" + std::string(c.speed) + "\n";
    // For an empty entry the key is left out altogether, so the default locomotor is tested and
    // not an empty value.
    if (!c.locomotor.empty()) text += "Locomotor=" + std::string(c.locomotor) + "\n";
    TechnoRules vehicle = build(ObjectType::Vehicle, text);
    EXPECT_NEAR(vehicle.speed, c.leptons, 1e-9) << text;
  }
}

TEST_F(TechnoFixture, SpeedTypeFollowsLocomotorCrusherAndOverride) {
  struct Case {
    ObjectType type;
    std::string text;
    // Empty means that the record has no speed type at all, as for a building.
    std::optional<SpeedType> expected;
  };
  std::string vehicle = "Locomotor=" + std::string(kVehicleLocomotor) + "\n";
  // The rows show which rule wins. Crusher turns Wheel into Track, an explicit SpeedType beats the
  // locomotor and ignores case, and ConsideredAircraft gives Winged. A building stays without a
  // speed type even when the key is written.
  const Case cases[] = {
      {ObjectType::Vehicle, vehicle + "Crusher=yes\n", SpeedType::Track},
      {ObjectType::Vehicle, vehicle, SpeedType::Wheel},
      {ObjectType::Vehicle, vehicle + "SpeedType=hover\n", SpeedType::Hover},
      {ObjectType::Vehicle, "Locomotor=" + std::string(kHoverLocomotor) + "\n", SpeedType::Hover},
      {ObjectType::Vehicle, vehicle + "ConsideredAircraft=yes\n", SpeedType::Winged},
      {ObjectType::Infantry, "", SpeedType::Foot},
      {ObjectType::Building, "SpeedType=Track\n", std::nullopt},  // statue: no speed type
  };
  for (const Case& c : cases) {
    TechnoRules record = build(c.type, c.text);
    EXPECT_EQ(record.speedType, c.expected) << c.text;
  }
  TechnoRules building = build(ObjectType::Building, "");
  EXPECT_EQ(building.locomotor, LocomotorType::Statue);
}

TEST_F(TechnoFixture, UnknownLocomotorIsUnsupportedWithAWarning) {
  LogCapture log;
  // An id that matches no known locomotor does not stop the load; the record is marked Unsupported
  // and the warning names both the object and the id.
  TechnoRules record = build(ObjectType::Vehicle, "Locomotor={00000000-0000-0000-0000-000000000000}\n");
  EXPECT_EQ(record.locomotor, LocomotorType::Unsupported);
  EXPECT_TRUE(log.contains(
      "Object rules \"TESTUNIT\" has unsupported Locomotor \"{00000000-0000-0000-0000-000000000000}\""));
}

TEST_F(TechnoFixture, RotationConvertsToDegreesPerTick) {
  // A full turn is 256 units, so 5 becomes 5 / 256 × 360 = 7.03125 degrees. The second check shows
  // a default jumpjet turn rate of 4 units.
  EXPECT_NEAR(build(ObjectType::Vehicle, "ROT=5\n").rot, 7.03125, 1e-12);
  EXPECT_NEAR(build(ObjectType::Vehicle, "").jumpjetTurnRate, 4.0 / 256 * 360, 1e-12);
  EXPECT_EQ(iniRotToDegsPerTick(256), 360);
}

TEST_F(TechnoFixture, SightIsClampedAndEngineerBuildingsSeeSix) {
  struct Case {
    ObjectType type;
    std::string text;
    double sight, designator;
  };
  // Sight is kept between 0 and 11 and defaults to 1, and a building with NeedsEngineer sees 6
  // even if it asks for 9. DesignatorRange takes over the final sight unless it is given, and a
  // negative value becomes 0.
  const Case cases[] = {
      {ObjectType::Vehicle, "Sight=20\n", 11, 11},
      {ObjectType::Vehicle, "Sight=-4\n", 0, 0},
      {ObjectType::Building, "Sight=9\nNeedsEngineer=yes\n", 6, 6},
      {ObjectType::Vehicle, "Sight=3\nDesignatorRange=-3\n", 3, 0},
      {ObjectType::Vehicle, "", 1, 1},
  };
  for (const Case& c : cases) {
    TechnoRules record = build(c.type, c.text);
    EXPECT_EQ(record.sight, c.sight) << c.text;
    EXPECT_EQ(record.designatorRange, c.designator) << c.text;
    // Compared with the final sight and not the written one: for Sight=20 both are 11.
    EXPECT_EQ(record.inhibitorRange, record.sight) << c.text;
  }
}

TEST_F(TechnoFixture, BuildingSpecialCases) {
  // These defaults hang on the name YAPOWR alone, since the body is empty. A key in the section
  // still wins, as the 3 occupants below show.
  TechnoRules yapowr = build(ObjectType::Building, "", "YAPOWR");
  EXPECT_TRUE(yapowr.canBeOccupied);
  EXPECT_EQ(yapowr.maxNumberOccupants, 5);
  EXPECT_EQ(yapowr.occupantsPowerBonus, 100);
  EXPECT_EQ(build(ObjectType::Building, "MaxNumberOccupants=3\n", "YAPOWR").maxNumberOccupants, 3);

  // Naval changes the meaning of Factory=UnitType, so the resulting factory type depends on both
  // keys together.
  EXPECT_EQ(build(ObjectType::Building, "Naval=yes\nFactory=UnitType\n").factory, FactoryType::NavalUnitType);
  EXPECT_EQ(build(ObjectType::Building, "Factory=UnitType\n").factory, FactoryType::UnitType);
  // UnitRepair supplies one dock only when NumberOfDocks is absent.
  EXPECT_EQ(build(ObjectType::Building, "UnitRepair=yes\n").numberOfDocks, 1);
  EXPECT_EQ(build(ObjectType::Building, "UnitRepair=yes\nNumberOfDocks=3\n").numberOfDocks, 3);
}

TEST_F(TechnoFixture, TypeDependentDefaults) {
  // Empty bodies leave nothing but the defaults, so each difference between these three records
  // comes from the object type.
  TechnoRules building = build(ObjectType::Building, "");
  TechnoRules infantry = build(ObjectType::Infantry, "");
  TechnoRules aircraft = build(ObjectType::Aircraft, "");
  EXPECT_TRUE(building.repairable);
  EXPECT_FALSE(infantry.repairable);
  EXPECT_FALSE(building.trainable);
  EXPECT_TRUE(infantry.trainable);
  EXPECT_TRUE(infantry.crushable);
  EXPECT_FALSE(building.crushable);
  EXPECT_TRUE(infantry.organic);
  EXPECT_TRUE(aircraft.manualReload);
  EXPECT_FALSE(aircraft.moveToShroud);
  EXPECT_FALSE(aircraft.selectable);  // an aircraft that cannot land
  EXPECT_TRUE(build(ObjectType::Aircraft, "Landable=yes\n").selectable);
  EXPECT_FALSE(building.canBeReversed);
  // The name COW is enough for infantry. For a vehicle neither the name nor an explicit IsCow=yes
  // has any effect.
  EXPECT_TRUE(build(ObjectType::Infantry, "", "COW").isCow);
  EXPECT_FALSE(build(ObjectType::Vehicle, "IsCow=yes\n", "COW").isCow);  // infantry only
  EXPECT_EQ(build(ObjectType::Vehicle, "Turret=yes\n").turretCount, 1);
  // The elite value falls back to the normal one when it is not given.
  EXPECT_EQ(build(ObjectType::Vehicle, "AirstrikeTeam=4\n").eliteAirstrikeTeam, 4);
  EXPECT_EQ(build(ObjectType::Vehicle, "PitchSpeed=1.5\n").pitchAngle, 0);
}

TEST_F(TechnoFixture, DefaultEmpImmunity) {
  struct Case {
    ObjectType type;
    std::string text;
    bool immune;
  };
  // Buildings are immune unless they draw power (Powered with negative Power), have radar or a
  // superweapon, or undeploy into a unit. Infantry are immune unless Cyborg, vehicles are not
  // unless Organic. An explicit ImmuneToEMP overrides the derived default.
  const Case cases[] = {
      {ObjectType::Building, "", true},
      {ObjectType::Building, "Powered=yes\nPower=-50\n", false},
      {ObjectType::Building, "Powered=yes\nPower=50\n", true},
      {ObjectType::Building, "Radar=yes\n", false},
      {ObjectType::Building, "SuperWeapon=NukeSpecial\n", false},
      {ObjectType::Building, "UndeploysInto=AMCV\n", false},
      {ObjectType::Building, "Radar=yes\nImmuneToEMP=yes\n", true},
      {ObjectType::Infantry, "", true},
      {ObjectType::Infantry, "Cyborg=yes\n", false},
      {ObjectType::Vehicle, "", false},
      {ObjectType::Vehicle, "Organic=yes\n", true},
  };
  for (const Case& c : cases) EXPECT_EQ(build(c.type, c.text).immuneToEMP, c.immune) << c.text;
}

TEST_F(TechnoFixture, WeaponNamesAndNumberedWeapons) {
  // Weapon keys count from 1 and indices from 0, so Weapon1 is index 0. WeaponCount=2 shuts out
  // Weapon3, and a number too large for an integer is skipped.
  TechnoRules record =
      build(ObjectType::Vehicle,
            "Primary=none\nSecondary=M60\nWeaponCount=2\nWeapon1=105mm\nWeapon2=NONE\nWeapon3=Maverick\n"
            "EliteWeapon1=M60\nWeapon99999999999999999999=M60\n");
  EXPECT_EQ(record.primary, "");
  EXPECT_EQ(record.secondary, "M60");
  EXPECT_EQ(record.getWeaponAtIndex(0), "105mm");
  EXPECT_EQ(record.getWeaponAtIndex(1), "");  // "none" is no weapon
  EXPECT_EQ(record.getWeaponAtIndex(2), "");  // beyond WeaponCount
  EXPECT_EQ(record.getEliteWeaponAtIndex(0), "M60");
  // Only 105mm is stored: "none" and the keys beyond the count leave no entries behind.
  EXPECT_EQ(record.weapons.size(), 1u);
}

TEST_F(TechnoFixture, HugeWeaponCountOnlyVisitsPresentKeys) {
  // A count written in content is never looped over.
  TechnoRules record = build(ObjectType::Vehicle, "WeaponCount=2000000000\nWeapon1500000000=M60\n");
  EXPECT_EQ(record.getWeaponAtIndex(1499999999), "M60");
  EXPECT_EQ(record.weapons.size(), 1u);
}

TEST_F(TechnoFixture, OwnershipAndAvailability) {
  // Americans are an owner but not a required house, so ownership alone does not make the unit
  // available. Alliance passes both tests, and house names ignore case.
  TechnoRules record = build(
      ObjectType::Infantry, "Owner=Americans, Alliance\nRequiredHouses=Alliance\nForbiddenHouses=Russians\n");
  EXPECT_TRUE(record.hasOwner("alliance"));
  EXPECT_FALSE(record.hasOwner("Russians"));
  EXPECT_TRUE(record.isAvailableTo("ALLIANCE"));
  EXPECT_FALSE(record.isAvailableTo("Americans"));
}

TEST_F(TechnoFixture, OperatorAndDamageSmokeOffset) {
  // _ANY_ sets a flag and does not stay in the list of types. The offset changes its axes: the
  // second number becomes z, and the third, divided by the square root of 2, becomes y, about
  // 21.21 here.
  TechnoRules record = build(ObjectType::Vehicle, "Operator=E1,_ANY_\nDamageSmokeOffset=10,20,30\n");
  EXPECT_TRUE(record.operatorAny);
  EXPECT_EQ(record.operatorTypes, std::vector<std::string>{"E1"});
  EXPECT_EQ(record.damageSmokeOffset.x, 10);
  EXPECT_NEAR(record.damageSmokeOffset.y, 30 / std::sqrt(2.0), 1e-12);
  EXPECT_EQ(record.damageSmokeOffset.z, 20);

  LogCapture log;
  // With fewer than three numbers the whole offset is ignored, so even the x that was given stays
  // 0.
  TechnoRules shortOffset = build(ObjectType::Vehicle, "DamageSmokeOffset=10\n");
  EXPECT_EQ(shortOffset.damageSmokeOffset.x, 0);
  EXPECT_TRUE(log.contains("DamageSmokeOffset needs three numbers"));
}

TEST_F(TechnoFixture, SlavesAndSlaveMiners) {
  // Enslaves alone makes the unit a refinery that unloads at a dock and gives it one dock; none of
  // these keys is written.
  TechnoRules miner = build(ObjectType::Vehicle, "Enslaves=SLAV\n");
  EXPECT_TRUE(miner.refinery);
  EXPECT_TRUE(miner.dockUnload);
  EXPECT_EQ(miner.numberOfDocks, 1);
  EXPECT_TRUE(build(ObjectType::Infantry, "Slaved=yes\n").harvester);
}

}  // namespace
}  // namespace veldrun::rules
