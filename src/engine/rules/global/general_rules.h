// The [General] record and its sub-records: crews, missiles, hover,
// lightning storm, paradrops, prism towers, radar events, repair, threat,
// veterancy, the generic prerequisite groups and the extension's groups.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_section.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

// Both divisors start at 0. A floating-point division by 0 gives infinity, or NaN for 0 / 0, so
// code that divides by one has to test for 0 first.
struct CrewRules {
  std::string alliedCrew;
  double alliedSurvivorDivisor = 0;
  bool crewEscape = false;
  std::string sovietCrew;
  double sovietSurvivorDivisor = 0;
  double survivorRate = 0;
};

// One shape serves both missile records in GeneralRules. The type text is what tells them apart in
// getMissileRules, so it has to be filled before a lookup can match.
struct MissileRules {
  double pauseFrames = 0;
  double tiltFrames = 0;
  double pitchInitial = 0;
  double pitchFinal = 0;
  double turnRate = 0;
  double acceleration = 0;
  double altitude = 0;
  double damage = 0;
  double eliteDamage = 0;
  double bodyLength = 0;
  bool lazyCurve = false;
  std::string type;
};

struct HoverRules {
  double height = 0, dampen = 0, bob = 0, boost = 0, acceleration = 0, brake = 0;
};

struct LightningStormRules {
  double deferment = 0, damage = 0, stormDuration = 0;
  std::string warhead;
  double hitDelay = 0, scatterDelay = 0, cellSpread = 0, separation = 0;
};

// Two independent lists: nothing in the struct keeps them the same length. Code that walks them
// with one index has to check it against both sizes.
struct ParadropSquad {
  std::vector<std::string> types;
  std::vector<double> counts;
};

struct ParadropRules {
  ParadropSquad ally, amer, sov, yuri;
  double radius = 0;
  std::string paradropPlane;
  // The squad a side drops by its legacy side; nothing for other sides
  // (reported once per side).
  const ParadropSquad* squadFor(std::optional<SideType> side, std::string_view sideName) const;

 private:
  // Mutable because squadFor is const yet has to remember which sides it has reported. A lookup
  // can therefore write, so threads sharing one const record need their own locking. Copying the
  // record copies this memory as well.
  mutable CaseInsensitiveSet warnedSides_;
};

// The modifier starts at 1, which changes nothing when multiplied in, while the other numbers
// start at 0.
struct PrismRules {
  std::string type;
  double supportHeight = 0;
  double supportMax = 0;
  double supportModifier = 1;
  double supportDelay = 0;
  double supportDuration = 0;
};

struct RadarRules {
  // Sizes all three arrays below, so it must be declared ahead of them. It has to stay in step
  // with RadarEventType, whose values serve as indexes; a value of 7 or more would read past the
  // end.
  static constexpr size_t kEventTypes = 7;
  // Indexed by RadarEventType; shorter lists are padded at load time.
  std::array<double, kEventTypes> eventSuppressionDistances{};
  // The empty braces set each entry to 0, so an event type that was given no value reads as 0 and
  // not as an indeterminate number.
  std::array<double, kEventTypes> eventVisibilityDurations{};
  std::array<double, kEventTypes> eventDurations{};
  double flashFrameTime = 0;
  double combatFlashTime = 0;
  double eventMinRadius = 0;
  double eventSpeed = 0;
  double eventRotationSpeed = 0;
  double eventColorSpeed = 0;
};

// The i-prefixed pair has a rate and a step of its own, while the u-prefixed value is a rate only,
// with no matching step in this record.
struct RepairRules {
  double reloadRate = 0, repairPercent = 0, repairRate = 0, repairStep = 0;
  double uRepairRate = 0, iRepairRate = 0, iRepairStep = 0;
};

struct ThreatRules {
  double myEffectivenessCoefficientDefault = 0;
  double targetEffectivenessCoefficientDefault = 0;
  double targetSpecialThreatCoefficientDefault = 0;
  double targetStrengthCoefficientDefault = 0;
  double targetDistanceCoefficientDefault = 0;
};

// The five multipliers start at 1, so a default-built record leaves a stat unchanged when it is
// multiplied in. Only ratio and cap start at other values, 3 and 2.
struct VeteranRules {
  double ratio = 3, combat = 1, speed = 1, sight = 1, armor = 1, rof = 1, cap = 2;
  bool initialVeteran = false;
};

// The generic prerequisite names (POWER, FACTORY, ... and those of
// [GenericPrerequisites]) with the buildings that satisfy each.
struct GenericPrerequisiteGroups {
  CaseInsensitiveMap<std::vector<std::string>> groups;
  // Tests only whether the name is a key. A group whose building list is empty still counts as
  // generic, so a true result does not promise that any building satisfies it.
  bool isGeneric(std::string_view name) const { return groups.contains(name); }
};

struct SecretLabBoon {
  // Plain text, not an enum, so the compiler cannot warn about an unhandled kind. Code that
  // branches on it needs a path for "unknown".
  std::string kind;  // money, infantry, vehicle, aircraft, building, unit, veterancy, reveal or unknown
  std::string argument;
};

struct SecretLabRules {
  std::vector<SecretLabBoon> boons;
  bool generateOnCapture = true;
  std::vector<std::string> requiredHouses;
  std::vector<std::string> forbiddenHouses;
};

struct AresGeneral {
  // Type and member are declared in one go: the values are reached as aresGeneral->selfHeal, and
  // the struct name is scoped to AresGeneral.
  struct SelfHeal {
    std::vector<std::string> infantryGainSelfHeal;
    std::vector<std::string> unitsGainSelfHeal;
    double infantrySelfHealRate = 0;
    double unitsSelfHealRate = 0;
    bool aiVsHumanInfantrySelfHeal = false;
    bool aiVsHumanUnitsSelfHeal = false;
    bool aiVsHumanRocketSelfHeal = false;
    bool allowSelfHealRate = false;
  } selfHeal;
  bool revealSpecialUnits = false;
  double revealSpecialUnitsMultiplier = 1;
  struct CivilianVehicle {
    bool enemy = false, antiInfantry = false, antiTank = false, antiPlane = false, artillery = false;
    bool prone = false, heavy = false, veryHeavy = false, light = false, medium = false, infantry = false;
  } civilianVehicle;
  double globalVeteranRatio = 0;
};

struct AresAiRules {
  bool alwaysUsesShield = false;
  bool holdGround = false;
  bool treatyForWar = false;
  double attackDelay = 0;
  bool canRepair = false;
  bool buildPower = false;
  bool canBuildExtraPower = false;
  bool baseNormal = false;
  bool firstTimeInit = false;
  double noTibFactor = 1;
  bool canMakeWall = false;
  bool canWallCheat = false;
};

// The switch is separate from the amounts, and amountConsumer is 1 even while enabled is false.
// Test enabled, not whether an amount is 0, to learn if the feature is on.
struct DegradeRules {
  bool enabled = false;
  double percentage = 0;
  double amountNormal = 0;
  double amountConsumer = 1;
};

// Holds values only: objects are referred to by name as text, not by pointer, so a copy is fully
// independent of the original. The member initialisers are what a default-built record contains,
// so changing one changes the result wherever nothing overwrites that field.
struct GeneralRules {
  double aircraftFogReveal = 0;
  std::vector<std::string> alliedDisguise;
  std::vector<std::string> sovietDisguise;
  std::vector<std::string> thirdDisguise;
  std::vector<std::string> baseUnit;
  std::string wallTower;
  std::vector<std::string> animToInfantry;
  double bridgeVoxelMax = 0;
  double buildSpeed = 0;
  double buildupTime = 0;
  double chronoDelay = 0;
  double chronoDistanceFactor = 32;
  double chronoHarvTooFarDistance = 0;
  double chronoMinimumDelay = 0;
  double chronoRangeMinimum = 0;
  bool chronoTrigger = true;
  bool chronoInfantryCrush = true;
  double dominatorCaptureRange = 1;
  double dominatorDamage = 1000;
  std::string dominatorWarhead = "DominatorWH";
  std::string dominatorFirstAnim = "PDFXCLD";
  std::string dominatorSecondAnim = "PDFXLOC";
  // Written as a whole percentage, 20 and not 0.2, unlike engineerCaptureLevel and engineerDamage
  // below, which are fractions of 1. Mixing the two scales would be off by a factor of 100.
  double dominatorFireAtPercentage = 20;
  double forceShieldRadius = 4;
  double forceShieldDuration = 500;
  double forceShieldBlackoutDuration = 1000;
  double forceShieldPlayFadeSoundTime = 0;
  std::string forceShieldInvokeAnim = "FORCSHLD";
  double cliffBackImpassability = 2;
  double cloakDelay = 0;
  double closeEnough = 0;
  std::vector<std::string> defaultMirageDisguises;
  std::string dropPodWeapon;
  std::vector<std::string> dropPodTypes;
  double dropPodMinimum = 0;
  double dropPodMaximum = 0;
  std::string dropPodTrailer;
  double tunnelSpeed = 1;
  double hunterSeekerDetonateProximity = 0;
  double hunterSeekerDescendProximity = 0;
  double hunterSeekerAscentSpeed = 0;
  double hunterSeekerDescentSpeed = 0;
  double hunterSeekerEmergeSpeed = 0;
  std::string engineer;
  // A fraction of 1: 0.25 of 400 is 100.
  double engineerCaptureLevel = 0.25;
  double engineerDamage = 0.437;
  bool engineerAlwaysCaptureTech = true;
  bool enemyInsignia = true;
  double flightLevel = 0;
  double guardAreaTargetingDelay = 0;
  double harvesterTooFarDistance = 0;
  std::vector<std::string> harvesterUnit;
  double infantryBlinkDisguiseTime = 0;
  double lowPowerPenaltyModifier = 1;
  // Lower end of a range whose upper end is the next field. Keep it at or below that one, since
  // std::clamp has undefined behaviour when the bounds are swapped.
  double minLowPowerProductionSpeed = 0.5;
  double maxLowPowerProductionSpeed = 1;
  double maximumCheerRate = 0;
  double maximumQueuedObjects = 0;
  double maxWaypointPathLength = 0;
  double multipleFactory = 1;
  double chargeToDrainRatio = 1;
  double damageToFirestormDamageCoefficient = 1;
  double normalTargetingDelay = 0;
  std::vector<std::string> padAircraft;
  double parachuteMaxFallRate = 0;
  double noParachuteMaxFallRate = 0;
  std::string smallVisceroid;
  std::string largeVisceroid;
  bool tiberiumTransmogrify = false;
  double purifierBonus = 0;
  double siloConversionRate = 0;
  double refundPercent = 0;
  bool returnStructures = false;
  double revealTriggerRadius = 0;
  double shipSinkingWeight = 0;
  double spyMoneyStealPercent = 0;
  bool spyPowerBlackout = false;
  std::string technician;
  double treeStrength = 0;
  bool unitsUnsellable = false;
  std::string empulseSparkles;
  double wallBuildSpeedCoefficient = 0;

  CrewRules crew;
  // This record and the next are told apart by their type text. getMissileRules returns a
  // reference and not a copy, so do not keep it longer than the GeneralRules object it came from.
  MissileRules v3Rocket;
  MissileRules dMisl;
  HoverRules hover;
  LightningStormRules lightningStorm;
  ParadropRules paradrop;
  PrismRules prism;
  RadarRules radar;
  RepairRules repair;
  ThreatRules threat;
  VeteranRules veteran;
  GenericPrerequisiteGroups prerequisites;
  std::vector<std::string> hunterSeekerBuildings;

  std::vector<std::string> bountyEnablers;
  SecretLabRules secretLabRules;
  // Empty is a different state from present with default values. Test it before use, because
  // dereferencing an empty optional is undefined behaviour. The same goes for aresAI, whereas
  // degradeRules is always there and carries its own enabled flag.
  std::optional<AresGeneral> aresGeneral;
  std::optional<AresAiRules> aresAI;
  DegradeRules degradeRules;

  // The missile record whose type matches; throws "Unsupported missile type".
  const MissileRules& getMissileRules(std::string_view type) const;
};

// Reads [General]; `specialWeapons` and `genericPrerequisites` may be null.
nlohmann::json generalJson(const GeneralRules& rules);

// The first section is a reference because it is required, the other two are pointers because they
// are optional. The result is returned by value and owns its strings and lists.
GeneralRules readGeneralRules(const IniSection& general, const IniSection* specialWeapons,
                              const IniSection* genericPrerequisites);

}  // namespace veldrun::rules
