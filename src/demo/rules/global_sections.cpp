/*
 * Writes the rules that belong to no single object: economy, veterancy, sounds, crates, match
 * defaults, ground speeds and ore. Each helper fills its own sections and passes them to the ini
 * builder, and addGlobalSections() runs the helpers in turn. Building, vehicle and effect names
 * mostly come from the demo catalog, so these sections follow it when a name changes. Several
 * entries are the other end of words used in the object sections, such as the generic
 * prerequisites and the land types.
 */
#include "demo/catalog/ini_builder.h"
#include "demo/rules/rules_sections.h"
#include "demo/sounds/sound_catalog.h"

namespace veldrun::demo {

namespace {

// The names of one role on both sides, e.g. "GAPOWR,NAPOWR".
std::string bothSides(BuildingRole role) {
  // Allied comes first, then Soviet, with no space after the comma.
  return buildingEntry(role, Side::Allied).name + "," + buildingEntry(role, Side::Soviet).name;
}

// The type of the role selects this overload, so callers write bothSides() for vehicles and
// buildings alike.
std::string bothSides(VehicleRole role) {
  return vehicleEntry(role, Side::Allied).name + "," + vehicleEntry(role, Side::Soviet).name;
}

// The Prerequisite lists give meaning to the words POWER, FACTORY, BARRACKS and PROC in the object
// sections: a tank with "FACTORY,PROC" needs one war factory and one refinery, of either side.
// Infantry names such as E1, E2 and ENGINEER are written out, not looked up, so a rename in the
// catalog must be repeated here. The three RadarEvent lists run in step with seven places each;
// base under attack is fourth and reads 10, 150 and 300.
void addGeneral(IniFile& ini) {
  addSection(ini, "General",
             {
                 // Production and economy.
                 {"BuildSpeed", ".8"},
                 {"BuildupTime", ".06"},
                 {"MultipleFactory", ".8"},
                 {"LowPowerPenaltyModifier", "1"},
                 {"MinLowPowerProductionSpeed", ".5"},
                 {"MaxLowPowerProductionSpeed", ".9"},
                 {"MaximumQueuedObjects", "5"},
                 {"WallBuildSpeedCoefficient", ".5"},
                 {"RefundPercent", "50%"},
                 {"ReturnStructures", "no"},
                 {"UnitsUnsellable", "no"},
                 {"PurifierBonus", ".25"},
                 {"BaseUnit", bothSides(VehicleRole::Mcv)},
                 {"HarvesterUnit", bothSides(VehicleRole::Harvester)},
                 {"HarvesterTooFarDistance", "6"},
                 {"ChronoHarvTooFarDistance", "50"},
                 {"Engineer", "ENGINEER"},
                 {"EngineerCaptureLevel", "100%"},
                 {"EngineerDamage", "33%"},
                 {"EngineerAlwaysCaptureTech", "yes"},
                 // Crews that escape from destroyed buildings.
                 {"AlliedCrew", "E1"},
                 {"SovietCrew", "E2"},
                 {"AlliedSurvivorDivisor", "500"},
                 {"SovietSurvivorDivisor", "500"},
                 {"SurvivorRate", ".4"},
                 {"CrewEscape", "50%"},
                 {"AlliedDisguise", "E1"},
                 {"SovietDisguise", "E2"},
                 // Repair and reload.
                 {"RepairPercent", "20%"},
                 {"RepairRate", ".016"},
                 {"RepairStep", "8"},
                 {"URepairRate", ".016"},
                 {"IRepairRate", ".001"},
                 {"IRepairStep", "10"},
                 {"ReloadRate", ".5"},
                 // Veterancy.
                 {"VeteranRatio", "3.0"},
                 {"VeteranCombat", "1.1"},
                 {"VeteranSpeed", "1.2"},
                 {"VeteranSight", "0.0"},
                 {"VeteranArmor", "1.5"},
                 {"VeteranROF", ".7"},
                 {"VeteranCap", "2"},
                 // Behaviour and targeting.
                 {"CloseEnough", "2.25"},
                 {"GuardAreaTargetingDelay", "30"},
                 {"NormalTargetingDelay", "15"},
                 {"FlightLevel", "1500"},
                 {"TreeStrength", "800"},
                 {"RevealTriggerRadius", "4"},
                 {"MaxWaypointPathLength", "12"},
                 {"EnemyInsignia", "yes"},
                 // The generic prerequisites; the demo has no radar or tech buildings.
                 {"PrerequisitePower", bothSides(BuildingRole::PowerPlant)},
                 {"PrerequisiteFactory", bothSides(BuildingRole::WarFactory)},
                 {"PrerequisiteBarracks", bothSides(BuildingRole::Barracks)},
                 {"PrerequisiteRadar", ""},
                 {"PrerequisiteTech", ""},
                 {"PrerequisiteProc", bothSides(BuildingRole::Refinery)},
                 // Radar events: generic combat, generic non-combat, drop zone, base under attack,
                 // harvester under attack, enemy object sensed, superweapon activated.
                 {"RadarEventSuppressionDistances", "4,4,4,10,10,4,4"},
                 {"RadarEventVisibilityDurations", "75,75,75,150,150,75,150"},
                 {"RadarEventDurations", "150,150,150,300,300,150,300"},
                 {"FlashFrameTime", "4"},
                 {"RadarCombatFlashTime", "60"},
             });
}

// The Condition keys are shares of full strength: a tank with 300 strength turns yellow at 150 and
// red at 75, so red has to stay below yellow.
void addAudioVisual(IniFile& ini) {
  // Kept in a local list, unlike in the other helpers, because the sounds are added to it before
  // the section is written.
  IniEntries entries = {
      {"ConditionRed", "25%"},
      {"ConditionYellow", "50%"},
      {"MessageDuration", "12"},
      {"Gravity", "6"},
      {"IdleActionFrequency", "1.5"},
      {"ExtraUnitLight", ".2"},
      {"ExtraInfantryLight", ".2"},
      {"ExtraAircraftLight", ".2"},
      {"AmbientChangeRate", ".2"},
      {"AmbientChangeStep", ".2"},
      // The demo's own animations stand in for damage fires, bodies and debris.
      {"DamageFireTypes", effectEntry(EffectKind::SmokePuff).name},
      {"DeadBodies", effectEntry(EffectKind::SmokePuff).name},
      {"MetallicDebris", effectEntry(EffectKind::SmallExplosion).name},
      {"InfantryExplode", effectEntry(EffectKind::SmallExplosion).name},
      {"ImpactLandSound", std::string(kSmallExplosionSound)},
  };
  // These pairs follow the fixed keys. A key that is already in the list above would be passed to
  // addSection() twice, so the sound catalog must not repeat one.
  for (const auto& [key, sound] : audioVisualSounds()) entries.emplace_back(key, sound);
  addSection(ini, "AudioVisual", entries);
}

// BerserkROFMultiplier scales the wait between shots, so .5 doubles the rate of fire: a
// HeavyCannon with ROF 70 would wait 35.
void addCombatDamage(IniFile& ini) {
  addSection(ini, "CombatDamage",
             {{"BallisticScatter", "1.0"},
              {"BridgeStrength", "1000"},
              {"OpenToppedRangeBonus", "1"},
              {"BerserkROFMultiplier", ".5"},
              {"CanDetonateTimeBomb", "yes"},
              {"CanDetonateDeathBomb", "yes"}});
}

// These are global settings alone; no row of the weapon table sets a radiation level.
// RadLevelDelay and RadLightDelay are equal so that the level and its glow change at the same
// pace. RadColor is red, green, blue.
void addRadiation(IniFile& ini) {
  addSection(ini, "Radiation",
             {{"RadDurationMultiple", "1"},
              {"RadApplicationDelay", "16"},
              {"RadLevelMax", "500"},
              {"RadLevelDelay", "90"},
              {"RadLightDelay", "90"},
              {"RadLevelFactor", ".2"},
              {"RadLightFactor", ".1"},
              {"RadTintFactor", "1.0"},
              {"RadColor", "0,255,0"}});
}

// The Build lists name both sides' buildings in one value, while base defences have a separate key
// per side and so hold one name each. Names come from the same catalog as the BuildingTypes list,
// which keeps the computer player from asking for a building that is not registered.
void addAi(IniFile& ini) {
  addSection(ini, "AI",
             {{"BuildConst", bothSides(BuildingRole::ConstructionYard)},
              {"BuildPower", bothSides(BuildingRole::PowerPlant)},
              {"BuildRefinery", bothSides(BuildingRole::Refinery)},
              {"BuildBarracks", bothSides(BuildingRole::Barracks)},
              {"BuildWeapons", bothSides(BuildingRole::WarFactory)},
              {"BuildDefense", bothSides(BuildingRole::DefenseTower)},
              {"BuildTech", ""},
              {"AlliedBaseDefenses", buildingEntry(BuildingRole::DefenseTower, Side::Allied).name},
              {"SovietBaseDefenses", buildingEntry(BuildingRole::DefenseTower, Side::Soviet).name},
              {"TiberiumNearScan", "6"},
              {"TiberiumFarScan", "48"}});
}

// Random crates are off, with both limits at 0 and Crates set to no, but their outcomes are still
// defined. The weights in Powerups are relative: 50 + 10 + 10 = 70, so money is 50 in 70, about
// 71%. Reveal has no value, yet its two commas in a row must stay, or "no" would move into the
// value's place.
void addMatchSettings(IniFile& ini) {
  addSection(ini, "CrateRules",
             {{"CrateMaximum", "0"},
              {"CrateMinimum", "0"},
              {"CrateRadius", "3.0"},
              {"CrateRegen", "3.0"},
              {"UnitCrateType", "none"},
              {"FreeMCV", "yes"}});
  // One point of bonus per 4 levels with a cap of 2 means that the bonus stops growing at 8
  // levels.
  addSection(ini, "ElevationModel",
             {{"ElevationIncrement", "4"}, {"ElevationIncrementBonus", "1"}, {"ElevationBonusCap", "2"}});
  // Keep the money values in step with the increment: 10000 is 2500 plus three steps of 2500, and
  // 30000 is eleven steps above the minimum.
  addSection(ini, "MultiplayerDialogSettings",
             {{"MinMoney", "2500"},
              {"Money", "10000"},
              {"MaxMoney", "30000"},
              {"MoneyIncrement", "2500"},
              {"MinUnitCount", "0"},
              {"UnitCount", "0"},
              {"MaxUnitCount", "10"},
              {"TechLevel", "10"},
              {"GameSpeed", "1"},
              {"Crates", "no"},
              {"MCVRedeploys", "yes"},
              {"ShortGame", "yes"},
              {"SuperWeapons", "no"},
              {"MultiEngineer", "no"},
              {"MustAlly", "no"},
              {"AlliesAllowed", "yes"},
              {"AllyChangeAllowed", "yes"},
              {"BridgeDestruction", "yes"}});
  // Crate outcomes: weight, animation, value, allowed on water.
  addSection(ini, "Powerups",
             {{"Money", "50," + effectEntry(EffectKind::SmokePuff).name + ",2000,yes"},
              {"Reveal", "10," + effectEntry(EffectKind::SmokePuff).name + ",,no"},
              {"Armor", "10," + effectEntry(EffectKind::SmokePuff).name + ",1.5,yes"}});
}

// Speed of each movement kind over each kind of ground.
void addLandTypes(IniFile& ini) {
  // Plain character pointers let the table below be constexpr. Rows are filled by position, so a
  // field inserted in the middle shifts the values of each row.
  struct Land {
    const char* name;
    const char* foot;
    const char* track;
    const char* wheel;
    // float is a reserved word in C++, hence the different field name.
    const char* floating;  // Float
    const char* beach;     // FloatBeach
    const char* hover;
    const char* amphibious;
    // Says whether buildings may stand on this ground; it is written as yes or no.
    bool buildable;
  };
  // 0% means impassable. On Beach, Float is 0% and FloatBeach 100%, so an ordinary ship stops at
  // the shore while a landing craft goes on. Rock and Wall block all seven kinds listed, and just
  // Clear and Road can be built on.
  constexpr Land kLands[] = {
      {"Clear", "100%", "100%", "100%", "0%", "0%", "100%", "100%", true},
      {"Road", "100%", "100%", "100%", "0%", "0%", "100%", "100%", true},
      {"Rough", "90%", "75%", "60%", "0%", "0%", "90%", "75%", false},
      {"Beach", "80%", "70%", "60%", "0%", "100%", "100%", "100%", false},
      {"Water", "0%", "0%", "0%", "100%", "100%", "100%", "100%", false},
      {"Rock", "0%", "0%", "0%", "0%", "0%", "0%", "0%", false},
      {"Tiberium", "90%", "90%", "80%", "0%", "0%", "90%", "90%", false},
      {"Railroad", "100%", "100%", "100%", "0%", "0%", "100%", "100%", false},
      {"Weeds", "90%", "90%", "90%", "0%", "0%", "90%", "90%", false},
      {"Wall", "0%", "0%", "0%", "0%", "0%", "0%", "0%", false},
  };
  // Winged is the same for all ground, so it is written here and has no column. The Wall and
  // Tiberium rows are what the Land key of walls and minerals refers to in the object sections.
  for (const Land& land : kLands) {
    addSection(ini, land.name,
               {{"Foot", land.foot},
                {"Track", land.track},
                {"Wheel", land.wheel},
                {"Float", land.floating},
                {"FloatBeach", land.beach},
                {"Hover", land.hover},
                {"Amphibious", land.amphibious},
                {"Winged", "100%"},
                {"Buildable", land.buildable ? "yes" : "no"}});
  }
}

void addTiberiums(IniFile& ini) {
  // name is the section and the list entry; title is the text stored under Name, and may repeat,
  // as Ore does.
  struct Tiberium {
    const char* name;
    const char* title;
    const char* value;
  };
  // Value is the price of one unit of cargo, so gems pay twice as much as ore: 20 units bring 500
  // as ore and 1000 as gems.
  constexpr Tiberium kTiberiums[] = {{"Riparius", "Ore", "25"},
                                     {"Cruentus", "Gems", "50"},
                                     {"Vinifera", "Ore", "25"},
                                     {"Aboreus", "Ore", "25"}};
  std::vector<std::string> names;
  for (const Tiberium& t : kTiberiums) names.emplace_back(t.name);
  // The list is called Tiberiums, with an s. Tiberium without it is the land type section written
  // by addLandTypes(), so the two names must not be mixed up.
  addTypeList(ini, "Tiberiums", names);
  // The four kinds differ in title and value; growth, spread, power and colour are shared here.
  for (const Tiberium& t : kTiberiums) {
    addSection(ini, t.name,
               {{"Name", t.title},
                {"Value", t.value},
                {"Growth", "2000"},
                {"GrowthPercentage", ".05"},
                {"Spread", "2000"},
                {"SpreadPercentage", ".05"},
                {"Power", "100"},
                {"Color", "Gold"}});
  }
}

}  // namespace

// The helpers write sections with different names and none uses what another wrote, so their order
// affects nothing but the order in which sections are added.
void addGlobalSections(IniFile& ini) {
  addGeneral(ini);
  addAudioVisual(ini);
  addCombatDamage(ini);
  addRadiation(ini);
  addAi(ini);
  addMatchSettings(ini);
  addLandTypes(ini);
  addTiberiums(ini);
}

}  // namespace veldrun::demo
