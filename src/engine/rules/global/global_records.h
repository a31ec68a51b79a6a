// The global records beside [General]: audio-visual names, combat damage,
// radiation, AI lists, crates, the elevation model and the multiplayer
// dialog limits.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

// Animation and sound names are kept as plain strings, so nothing in the record checks that a name
// exists. A member with an initializer, such as warpOut, holds that name until something assigns
// over it; a string without one starts empty, and the lists start with no entries. The numbers
// start at 0, apart from messageDuration at 10 and cloakingStages at 9.
struct AudioVisualRules {
  double ambientChangeRate = 0;
  double ambientChangeStep = 0;
  std::string behind = "BEHIND";
  std::vector<std::string> bridgeExplosions;
  // A list of no fixed length that starts empty, so check its size before indexing a component.
  std::vector<double> chronoBeamColor;
  std::string chronoBlast = "CHRONOFD";
  std::string chronoBlastDest = "CHRONOTG";
  std::string chronoPlacement = "CHRONOAR";
  std::string chronoSparkle1 = "CHRONOSK";
  double conditionRed = 0;
  double conditionYellow = 0;
  std::vector<std::string> creditTicks;
  double extraAircraftLight = 0;
  double extraInfantryLight = 0;
  double extraUnitLight = 0;
  std::vector<std::string> fireNames;
  std::string flyerHelper;
  double gravity = 0;
  double idleActionFrequency = 0;
  std::string impactLandSound;
  std::string impactWaterSound;
  std::string infantryExplode = "S_BANG34";
  std::string infantryElectrocuted;
  std::string flamingInfantry = "FLAMEGUY";
  std::string infantryHeadPop = "YURIDIE";
  std::string infantryNuked = "NUKEDIE";
  std::string infantryVirus = "VIRUSD";
  std::string infantryMutate = "GENDEATH";
  std::string infantryBrute = "BRUTDIE";
  std::string ironCurtainInvokeAnim = "IRONBLST";
  double messageDuration = 10;
  std::vector<std::string> metallicDebris;
  std::string nukeTakeOff = "NUKETO";
  std::vector<std::string> deadBodies;
  std::string wake = "WAKE1";
  std::string parachute = "PARACH";
  std::string moveFlash = "RING";
  std::string warpOut = "WARPOUT";
  std::string warpAway = "WARPAWAY";
  std::string dig = "DIG";
  std::string digSound;
  std::string weaponNullifyAnim = "IRONFX";
  std::vector<std::string> weatherConClouds;
  std::string weatherConBoltExplosion = "EXPLOLB";
  std::vector<std::string> weatherConBolts;
  double bountyDisplay = 0;
  double veteranFlashTimer = 0;
  double eliteFlashTimer = 0;
  std::string firestormActiveAnim = "GAFSDF_A";
  std::string firestormIdleAnim = "FSIDLE";
  std::string firestormGroundAnim = "FSGRND";
  std::string firestormAirAnim = "FSAIR";
  std::string cloakSound = "NavalUnitEmerge";
  double cloakingStages = 9;
  std::string decloakSound;
  std::string quickMatchTimer;
};

// Warheads and weapons are held by name, not by pointer, so a copy of the record stands on its own
// and a name has to be looked up before use.
struct CombatDamageRules {
  double ballisticScatter = 0;
  double bridgeStrength = 0;
  double c4Delay = 0;
  std::string c4Warhead;
  std::string firestormWarhead;
  std::string deathWeapon;
  std::string dMislEliteWarhead;
  std::string dMislWarhead;
  double flameDamage = 0;
  double flameDamage2 = 0;
  double ironCurtainDuration = 0;
  std::string permaControlledAnimationType;
  double ivanDamage = 0;
  double ivanIconFlickerRate = 0;
  double ivanTimedDelay = 0;
  std::string ivanWarhead;
  bool canDetonateTimeBomb = true;
  bool canDetonateDeathBomb = true;
  // A default-constructed record holds 0.5 here and 1 in the next member, and both detonation
  // flags start true. Resetting the record therefore means assigning CombatDamageRules{}, not
  // zeroing its members.
  double berserkRofMultiplier = 0.5;
  double openToppedRangeBonus = 1;
  std::vector<std::string> splashList;
  std::string v3EliteWarhead;
  std::string v3Warhead;
};

// The numbers all start at 0, the delays included, so code that divides by one of them has to rule
// out 0 first.
struct RadiationRules {
  double radDurationMultiple = 0;
  double radApplicationDelay = 0;
  double radLevelMax = 0;
  double radLevelDelay = 0;
  double radLightDelay = 0;
  double radLevelFactor = 0;
  double radLightFactor = 0;
  double radTintFactor = 0;
  std::vector<double> radColor;
  std::string radSiteWarhead;
};

struct AiRules {
  std::vector<std::string> buildPower;
  std::vector<std::string> buildRefinery;
  std::vector<std::string> buildTech;
  // By default the far scan is ten times the near one, 50 against 5, but nothing here keeps it the
  // larger once both are set.
  double tiberiumFarScan = 50;
  double tiberiumNearScan = 5;
};

// crateMinimum and crateMaximum are independent members and nothing here orders them. Check them
// before a call such as std::clamp, which needs its lower bound to be no greater than its upper
// one.
struct CrateRules {
  double crateMaximum = 0;
  double crateMinimum = 0;
  double crateRadius = 0;
  double crateRegen = 0;
  std::string unitCrateType;
  std::string healCrateSound;
  std::string crateImg;
  std::string waterCrateImg;
  bool freeMCV = false;
};

// increment and bonusCap start at 0 but incrementBonus starts at 1. Both arguments of rangeBonus
// are doubles, so swapping firer and target compiles without complaint.
struct ElevationModel {
  double increment = 0;
  double incrementBonus = 1;
  double bonusCap = 0;

  // The range bonus of a firer at height h over a target at height t.
  double rangeBonus(double firerHeight, double targetHeight) const;
};

// A limit is set only when its key is present.
struct MultiplayerDialogSettings {
  // Unset is not the same as 0: test for a value or supply a fallback with value_or, since
  // dereferencing an empty optional is undefined.
  std::optional<double> minMoney, money, maxMoney, moneyIncrement;
  std::optional<double> minUnitCount, unitCount, maxUnitCount;
  std::optional<double> gameSpeed, techLevel;
  // With an optional bool, a bare test such as if (crates) asks whether a value was given, not
  // whether it is true. A stored false passes that test.
  std::optional<bool> crates, mcvRedeploys, shortGame, superWeapons, mustAlly, multiEngineer;
  std::optional<bool> alliesAllowed, allyChangeAllowed, bridgeDestruction;
};

// `general` is the fallback section for audio-visual names (may be null).
AudioVisualRules readAudioVisualRules(const IniSection& section, const IniSection* general);
// This reader and those below take a single section and have no fallback, unlike
// readAudioVisualRules.
CombatDamageRules readCombatDamageRules(const IniSection& section);
RadiationRules readRadiationRules(const IniSection& section);
AiRules readAiRules(const IniSection& section);
CrateRules readCrateRules(const IniSection& section);
ElevationModel readElevationModel(const IniSection& section);
MultiplayerDialogSettings readMultiplayerDialogSettings(const IniSection& section);

nlohmann::json audioVisualJson(const AudioVisualRules& rules);
nlohmann::json combatDamageJson(const CombatDamageRules& rules);
nlohmann::json radiationJson(const RadiationRules& rules);
nlohmann::json aiJson(const AiRules& rules);
nlohmann::json crateJson(const CrateRules& rules);
nlohmann::json elevationJson(const ElevationModel& model);
nlohmann::json dialogSettingsJson(const MultiplayerDialogSettings& settings);

}  // namespace veldrun::rules
