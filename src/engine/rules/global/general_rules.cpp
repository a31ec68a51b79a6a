/*
 * Turns the [General] section, with two optional side sections, into one GeneralRules record and
 * renders that record as JSON for dumps. Keys that map straight onto a member go through
 * descriptor tables; prefixed key families, paired lists, radar lists, prerequisite groups and
 * boons have readers of their own. `readGeneralRules` fills the record from the main table first,
 * then clamps values and adds the hand-read parts, and `generalJson` follows the same pattern by
 * adding to the table's dump. Two lookups, for paradrop squads and missiles, hand out pointers or
 * references into the finished record. Missing prerequisite categories and empty boon entries
 * abort the read with a RulesError, while mismatched squads and short radar lists are logged and
 * tolerated.
 */
#include "engine/rules/global/general_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_errors.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace ext = convert::extension;

namespace {

using G = GeneralRules;

// One row serves both directions: it reads the key into the member and writes the member under the
// dotted name. A new simple key therefore needs a member with a default initialiser and a row
// here, and no change to the reader or the dump. The converter must accept and return the member's
// type, or the row does not compile. Rows using `ext::` follow the extension dialect, although
// they read the same section. The table is built during static initialisation, so static
// initialisers in other source files must not depend on it.
const FieldTable<GeneralRules> kGeneralFields{
    field<&G::aircraftFogReveal, convert::number>("AircraftFogReveal", "aircraftFogReveal"),
    field<&G::alliedDisguise, convert::list>("AlliedDisguise", "alliedDisguise"),
    field<&G::sovietDisguise, convert::list>("SovietDisguise", "sovietDisguise"),
    field<&G::thirdDisguise, convert::list>("ThirdDisguise", "thirdDisguise"),
    field<&G::baseUnit, convert::list>("BaseUnit", "baseUnit"),
    field<&G::wallTower, convert::typeName>("WallTower", "wallTower"),
    field<&G::animToInfantry, convert::list>("AnimToInfantry", "animToInfantry"),
    field<&G::bridgeVoxelMax, convert::number>("BridgeVoxelMax", "bridgeVoxelMax"),
    field<&G::buildSpeed, convert::fixed>("BuildSpeed", "buildSpeed"),
    field<&G::buildupTime, convert::number>("BuildupTime", "buildupTime"),
    field<&G::chronoDelay, convert::number>("ChronoDelay", "chronoDelay"),
    field<&G::chronoDistanceFactor, convert::number>("ChronoDistanceFactor", "chronoDistanceFactor"),
    field<&G::chronoHarvTooFarDistance, convert::number>("ChronoHarvTooFarDistance",
                                                         "chronoHarvTooFarDistance"),
    field<&G::chronoMinimumDelay, convert::number>("ChronoMinimumDelay", "chronoMinimumDelay"),
    field<&G::chronoRangeMinimum, convert::number>("ChronoRangeMinimum", "chronoRangeMinimum"),
    field<&G::chronoTrigger, convert::boolean>("ChronoTrigger", "chronoTrigger"),
    field<&G::chronoInfantryCrush, convert::boolean>("ChronoInfantryCrush", "chronoInfantryCrush"),
    field<&G::dominatorCaptureRange, convert::number>("DominatorCaptureRange", "dominatorCaptureRange"),
    field<&G::dominatorDamage, convert::number>("DominatorDamage", "dominatorDamage"),
    field<&G::dominatorWarhead, convert::text>("DominatorWarhead", "dominatorWarhead"),
    field<&G::dominatorFirstAnim, convert::text>("DominatorFirstAnim", "dominatorFirstAnim"),
    field<&G::dominatorSecondAnim, convert::text>("DominatorSecondAnim", "dominatorSecondAnim"),
    field<&G::dominatorFireAtPercentage, convert::number>("DominatorFireAtPercentage",
                                                          "dominatorFireAtPercentage"),
    field<&G::forceShieldRadius, convert::number>("ForceShieldRadius", "forceShieldRadius"),
    field<&G::forceShieldDuration, convert::number>("ForceShieldDuration", "forceShieldDuration"),
    field<&G::forceShieldBlackoutDuration, convert::number>("ForceShieldBlackoutDuration",
                                                            "forceShieldBlackoutDuration"),
    field<&G::forceShieldPlayFadeSoundTime, convert::number>("ForceShieldPlayFadeSoundTime",
                                                             "forceShieldPlayFadeSoundTime"),
    field<&G::forceShieldInvokeAnim, convert::text>("ForceShieldInvokeAnim", "forceShieldInvokeAnim"),
    field<&G::cliffBackImpassability, convert::number>("CliffBackImpassability", "cliffBackImpassability"),
    field<&G::cloakDelay, convert::number>("CloakDelay", "cloakDelay"),
    field<&G::closeEnough, convert::number>("CloseEnough", "closeEnough"),
    field<&G::defaultMirageDisguises, convert::list>("DefaultMirageDisguises", "defaultMirageDisguises"),
    field<&G::dropPodWeapon, convert::text>("DropPodWeapon", "dropPodWeapon"),
    field<&G::dropPodTypes, convert::list>("DropPodTypes", "dropPodTypes"),
    field<&G::dropPodMinimum, convert::floored>("DropPodMinimum", "dropPodMinimum"),
    field<&G::dropPodMaximum, convert::floored>("DropPodMaximum", "dropPodMaximum"),
    field<&G::dropPodTrailer, convert::text>("DropPodTrailer", "dropPodTrailer"),
    field<&G::tunnelSpeed, convert::number>("TunnelSpeed", "tunnelSpeed"),
    field<&G::hunterSeekerDetonateProximity, convert::number>("HunterSeekerDetonateProximity",
                                                              "hunterSeekerDetonateProximity"),
    field<&G::hunterSeekerDescendProximity, convert::number>("HunterSeekerDescendProximity",
                                                             "hunterSeekerDescendProximity"),
    field<&G::hunterSeekerAscentSpeed, convert::number>("HunterSeekerAscentSpeed", "hunterSeekerAscentSpeed"),
    field<&G::hunterSeekerDescentSpeed, convert::number>("HunterSeekerDescentSpeed",
                                                         "hunterSeekerDescentSpeed"),
    field<&G::hunterSeekerEmergeSpeed, convert::number>("HunterSeekerEmergeSpeed", "hunterSeekerEmergeSpeed"),
    field<&G::engineer, convert::text>("Engineer", "engineer"),
    field<&G::engineerCaptureLevel, convert::fixed>("EngineerCaptureLevel", "engineerCaptureLevel"),
    field<&G::engineerDamage, convert::fixed>("EngineerDamage", "engineerDamage"),
    field<&G::engineerAlwaysCaptureTech, convert::boolean>("EngineerAlwaysCaptureTech",
                                                           "engineerAlwaysCaptureTech"),
    field<&G::enemyInsignia, convert::boolean>("EnemyInsignia", "enemyInsignia"),
    field<&G::flightLevel, convert::number>("FlightLevel", "flightLevel"),
    field<&G::guardAreaTargetingDelay, convert::number>("GuardAreaTargetingDelay", "guardAreaTargetingDelay"),
    field<&G::harvesterTooFarDistance, convert::number>("HarvesterTooFarDistance", "harvesterTooFarDistance"),
    field<&G::harvesterUnit, convert::list>("HarvesterUnit", "harvesterUnit"),
    field<&G::infantryBlinkDisguiseTime, convert::number>("InfantryBlinkDisguiseTime",
                                                          "infantryBlinkDisguiseTime"),
    field<&G::lowPowerPenaltyModifier, convert::number>("LowPowerPenaltyModifier", "lowPowerPenaltyModifier"),
    field<&G::minLowPowerProductionSpeed, convert::fixed>("MinLowPowerProductionSpeed",
                                                          "minLowPowerProductionSpeed"),
    field<&G::maxLowPowerProductionSpeed, convert::fixed>("MaxLowPowerProductionSpeed",
                                                          "maxLowPowerProductionSpeed"),
    field<&G::maximumCheerRate, convert::number>("MaximumCheerRate", "maximumCheerRate"),
    field<&G::maximumQueuedObjects, convert::number>("MaximumQueuedObjects", "maximumQueuedObjects"),
    field<&G::maxWaypointPathLength, convert::number>("MaxWaypointPathLength", "maxWaypointPathLength"),
    field<&G::multipleFactory, convert::fixed>("MultipleFactory", "multipleFactory"),
    field<&G::chargeToDrainRatio, convert::number>("ChargeToDrainRatio", "chargeToDrainRatio"),
    field<&G::damageToFirestormDamageCoefficient, convert::number>("DamageToFirestormDamageCoefficient",
                                                                   "damageToFirestormDamageCoefficient"),
    field<&G::normalTargetingDelay, convert::number>("NormalTargetingDelay", "normalTargetingDelay"),
    field<&G::padAircraft, convert::list>("PadAircraft", "padAircraft"),
    field<&G::parachuteMaxFallRate, convert::number>("ParachuteMaxFallRate", "parachuteMaxFallRate"),
    field<&G::noParachuteMaxFallRate, convert::number>("NoParachuteMaxFallRate", "noParachuteMaxFallRate"),
    field<&G::smallVisceroid, convert::text>("SmallVisceroid", "smallVisceroid"),
    field<&G::largeVisceroid, convert::text>("LargeVisceroid", "largeVisceroid"),
    field<&G::tiberiumTransmogrify, convert::boolean>("TiberiumTransmogrify", "tiberiumTransmogrify"),
    field<&G::purifierBonus, convert::number>("PurifierBonus", "purifierBonus"),
    field<&G::siloConversionRate, convert::number>("SiloConversionRate", "siloConversionRate"),
    field<&G::refundPercent, convert::number>("RefundPercent", "refundPercent"),
    field<&G::returnStructures, convert::boolean>("ReturnStructures", "returnStructures"),
    field<&G::revealTriggerRadius, convert::number>("RevealTriggerRadius", "revealTriggerRadius"),
    field<&G::shipSinkingWeight, convert::number>("ShipSinkingWeight", "shipSinkingWeight"),
    field<&G::spyMoneyStealPercent, convert::number>("SpyMoneyStealPercent", "spyMoneyStealPercent"),
    field<&G::spyPowerBlackout, convert::boolean>("SpyPowerBlackout", "spyPowerBlackout"),
    field<&G::technician, convert::text>("Technician", "technician"),
    field<&G::treeStrength, convert::number>("TreeStrength", "treeStrength"),
    field<&G::unitsUnsellable, convert::boolean>("UnitsUnsellable", "unitsUnsellable"),
    field<&G::empulseSparkles, convert::text>("EMPulseSparkles", "empulseSparkles"),
    field<&G::wallBuildSpeedCoefficient, convert::fixed>("WallBuildSpeedCoefficient",
                                                         "wallBuildSpeedCoefficient"),
    // Sub-records.
    nestedField<&G::crew, &CrewRules::alliedCrew, convert::text>("AlliedCrew", "crew.alliedCrew"),
    nestedField<&G::crew, &CrewRules::alliedSurvivorDivisor, convert::number>("AlliedSurvivorDivisor",
                                                                              "crew.alliedSurvivorDivisor"),
    nestedField<&G::crew, &CrewRules::crewEscape, convert::boolean>("CrewEscape", "crew.crewEscape"),
    nestedField<&G::crew, &CrewRules::sovietCrew, convert::text>("SovietCrew", "crew.sovietCrew"),
    nestedField<&G::crew, &CrewRules::sovietSurvivorDivisor, convert::number>("SovietSurvivorDivisor",
                                                                              "crew.sovietSurvivorDivisor"),
    nestedField<&G::crew, &CrewRules::survivorRate, convert::number>("SurvivorRate", "crew.survivorRate"),
    nestedField<&G::hover, &HoverRules::height, convert::number>("HoverHeight", "hover.height"),
    nestedField<&G::hover, &HoverRules::dampen, convert::number>("HoverDampen", "hover.dampen"),
    nestedField<&G::hover, &HoverRules::bob, convert::number>("HoverBob", "hover.bob"),
    nestedField<&G::hover, &HoverRules::boost, convert::number>("HoverBoost", "hover.boost"),
    nestedField<&G::hover, &HoverRules::acceleration, convert::number>("HoverAcceleration",
                                                                       "hover.acceleration"),
    nestedField<&G::hover, &HoverRules::brake, convert::number>("HoverBrake", "hover.brake"),
    nestedField<&G::lightningStorm, &LightningStormRules::deferment, convert::number>(
        "LightningDeferment", "lightningStorm.deferment"),
    nestedField<&G::lightningStorm, &LightningStormRules::damage, convert::number>("LightningDamage",
                                                                                   "lightningStorm.damage"),
    nestedField<&G::lightningStorm, &LightningStormRules::stormDuration, convert::number>(
        "LightningStormDuration", "lightningStorm.stormDuration"),
    nestedField<&G::lightningStorm, &LightningStormRules::warhead, convert::text>("LightningWarhead",
                                                                                  "lightningStorm.warhead"),
    nestedField<&G::lightningStorm, &LightningStormRules::hitDelay, convert::number>(
        "LightningHitDelay", "lightningStorm.hitDelay"),
    nestedField<&G::lightningStorm, &LightningStormRules::scatterDelay, convert::number>(
        "LightningScatterDelay", "lightningStorm.scatterDelay"),
    nestedField<&G::lightningStorm, &LightningStormRules::cellSpread, convert::number>(
        "LightningCellSpread", "lightningStorm.cellSpread"),
    nestedField<&G::lightningStorm, &LightningStormRules::separation, convert::number>(
        "LightningSeparation", "lightningStorm.separation"),
    nestedField<&G::paradrop, &ParadropRules::radius, convert::number>("ParadropRadius", "paradrop.radius"),
    nestedField<&G::paradrop, &ParadropRules::paradropPlane, convert::text>("ParadropPlane",
                                                                            "paradrop.paradropPlane"),
    nestedField<&G::prism, &PrismRules::type, convert::text>("PrismType", "prism.type"),
    nestedField<&G::prism, &PrismRules::supportHeight, convert::number>("PrismSupportHeight",
                                                                        "prism.supportHeight"),
    nestedField<&G::prism, &PrismRules::supportMax, convert::number>("PrismSupportMax", "prism.supportMax"),
    nestedField<&G::prism, &PrismRules::supportModifier, convert::number>("PrismSupportModifier",
                                                                          "prism.supportModifier"),
    nestedField<&G::prism, &PrismRules::supportDelay, convert::number>("PrismSupportDelay",
                                                                       "prism.supportDelay"),
    nestedField<&G::prism, &PrismRules::supportDuration, convert::number>("PrismSupportDuration",
                                                                          "prism.supportDuration"),
    nestedField<&G::radar, &RadarRules::flashFrameTime, convert::number>("FlashFrameTime",
                                                                         "radar.flashFrameTime"),
    nestedField<&G::radar, &RadarRules::combatFlashTime, convert::number>("RadarCombatFlashTime",
                                                                          "radar.combatFlashTime"),
    nestedField<&G::radar, &RadarRules::eventMinRadius, convert::number>("RadarEventMinRadius",
                                                                         "radar.eventMinRadius"),
    nestedField<&G::radar, &RadarRules::eventSpeed, convert::number>("RadarEventSpeed", "radar.eventSpeed"),
    nestedField<&G::radar, &RadarRules::eventRotationSpeed, convert::number>("RadarEventRotationSpeed",
                                                                             "radar.eventRotationSpeed"),
    nestedField<&G::radar, &RadarRules::eventColorSpeed, convert::number>("RadarEventColorSpeed",
                                                                          "radar.eventColorSpeed"),
    nestedField<&G::repair, &RepairRules::reloadRate, convert::number>("ReloadRate", "repair.reloadRate"),
    nestedField<&G::repair, &RepairRules::repairPercent, convert::number>("RepairPercent",
                                                                          "repair.repairPercent"),
    nestedField<&G::repair, &RepairRules::repairRate, convert::number>("RepairRate", "repair.repairRate"),
    nestedField<&G::repair, &RepairRules::repairStep, convert::number>("RepairStep", "repair.repairStep"),
    nestedField<&G::repair, &RepairRules::uRepairRate, convert::number>("URepairRate", "repair.uRepairRate"),
    nestedField<&G::repair, &RepairRules::iRepairRate, convert::number>("IRepairRate", "repair.iRepairRate"),
    nestedField<&G::repair, &RepairRules::iRepairStep, convert::number>("IRepairStep", "repair.iRepairStep"),
    nestedField<&G::threat, &ThreatRules::myEffectivenessCoefficientDefault, convert::number>(
        "MyEffectivenessCoefficientDefault", "threat.myEffectivenessCoefficientDefault"),
    nestedField<&G::threat, &ThreatRules::targetEffectivenessCoefficientDefault, convert::number>(
        "TargetEffectivenessCoefficientDefault", "threat.targetEffectivenessCoefficientDefault"),
    nestedField<&G::threat, &ThreatRules::targetSpecialThreatCoefficientDefault, convert::number>(
        "TargetSpecialThreatCoefficientDefault", "threat.targetSpecialThreatCoefficientDefault"),
    nestedField<&G::threat, &ThreatRules::targetStrengthCoefficientDefault, convert::number>(
        "TargetStrengthCoefficientDefault", "threat.targetStrengthCoefficientDefault"),
    nestedField<&G::threat, &ThreatRules::targetDistanceCoefficientDefault, convert::number>(
        "TargetDistanceCoefficientDefault", "threat.targetDistanceCoefficientDefault"),
    nestedField<&G::veteran, &VeteranRules::ratio, convert::number>("VeteranRatio", "veteran.ratio"),
    nestedField<&G::veteran, &VeteranRules::combat, convert::number>("VeteranCombat", "veteran.combat"),
    nestedField<&G::veteran, &VeteranRules::speed, convert::number>("VeteranSpeed", "veteran.speed"),
    nestedField<&G::veteran, &VeteranRules::sight, convert::number>("VeteranSight", "veteran.sight"),
    nestedField<&G::veteran, &VeteranRules::armor, convert::number>("VeteranArmor", "veteran.armor"),
    nestedField<&G::veteran, &VeteranRules::rof, convert::number>("VeteranROF", "veteran.rof"),
    nestedField<&G::veteran, &VeteranRules::cap, convert::number>("VeteranCap", "veteran.cap"),
    nestedField<&G::veteran, &VeteranRules::initialVeteran, convert::boolean>("InitialVeteran",
                                                                              "veteran.initialVeteran"),
    field<&G::bountyEnablers, ext::list>("BountyEnablers", "bountyEnablers"),
    nestedField<&G::secretLabRules, &SecretLabRules::generateOnCapture, ext::boolean>(
        "SecretLab.GenerateOnCapture", "secretLabRules.generateOnCapture"),
    nestedField<&G::secretLabRules, &SecretLabRules::requiredHouses, ext::list>(
        "Secret.RequiredHouses", "secretLabRules.requiredHouses"),
    nestedField<&G::secretLabRules, &SecretLabRules::forbiddenHouses, ext::list>(
        "Secret.ForbiddenHouses", "secretLabRules.forbiddenHouses"),
};

// Reads one family of keys that share a prefix, so "V3Rocket" with "PauseFrames" looks up
// "V3RocketPauseFrames". Unlike a table row, these assignments run whether or not the key is
// present: a missing key takes the getter's own default and replaces any initialiser in
// MissileRules. A new missile member has to be added here and in `missileJson`.
MissileRules readMissile(const IniSection& section, std::string_view prefix) {
  // A string_view cannot be joined with +, so both parts are copied into strings. The temporary
  // key lives until the end of the getter call that uses it.
  auto key = [&](std::string_view name) { return std::string(prefix) + std::string(name); };
  MissileRules missile;
  missile.pauseFrames = section.getNumber(key("PauseFrames"));
  missile.tiltFrames = section.getNumber(key("TiltFrames"));
  missile.pitchInitial = section.getNumber(key("PitchInitial"));
  missile.pitchFinal = section.getNumber(key("PitchFinal"));
  missile.turnRate = section.getNumber(key("TurnRate"));
  missile.acceleration = section.getNumber(key("Acceleration"));
  missile.altitude = section.getNumber(key("Altitude"));
  missile.damage = section.getNumber(key("Damage"));
  missile.eliteDamage = section.getNumber(key("EliteDamage"));
  missile.bodyLength = section.getNumber(key("BodyLength"));
  missile.lazyCurve = section.getBool(key("LazyCurve"));
  missile.type = section.getString(key("Type"));
  return missile;
}

// The braces form a JSON object, not an array, because the library treats a list made up of
// two-element entries that start with a string as key and value pairs. An entry of another shape
// would turn the whole result into an array.
nlohmann::json missileJson(const MissileRules& m) {
  return {{"pauseFrames", m.pauseFrames}, {"tiltFrames", m.tiltFrames}, {"pitchInitial", m.pitchInitial},
          {"pitchFinal", m.pitchFinal},   {"turnRate", m.turnRate},     {"acceleration", m.acceleration},
          {"altitude", m.altitude},       {"damage", m.damage},         {"eliteDamage", m.eliteDamage},
          {"bodyLength", m.bodyLength},   {"lazyCurve", m.lazyCurve},   {"type", m.type}};
}

// Type and count lists of equal length; a mismatch is reported and the pairs
// that exist are kept. Entries with count 0 are dropped.
ParadropSquad readSquad(const IniSection& section, std::string_view prefix) {
  // The prefix selects the side's pair of keys: "Ally" reads AllyParaDropInf for the types and
  // AllyParaDropNum for the counts. The two lists are matched by position.
  std::vector<std::string> types = section.getArray(std::string(prefix) + "ParaDropInf");
  std::vector<double> counts = section.getNumberArray(std::string(prefix) + "ParaDropNum");
  // Two empty lists have equal size, so a side without a squad passes without a warning and ends
  // up with an empty one.
  if (types.size() != counts.size()) {
    log::warn("Rules", "{}ParaDropInf/Num size mismatch ({}, {})", prefix, types.size(), counts.size());
  }
  ParadropSquad squad;
  // The shorter list sets the limit, which keeps both index accesses in range. Three types with
  // counts 6,4 give two pairs, and the third type is left out.
  for (size_t i = 0; i < std::min(types.size(), counts.size()); ++i) {
    // Skipping the index drops the type together with its count, so the two output lists stay the
    // same length and in step. Counts 5,0,3 leave the first and third types with 5 and 3. If all
    // counts are 0 the squad has no types, which `squadFor` treats as no Yuri squad.
    if (counts[i] == 0) continue;
    squad.types.push_back(types[i]);
    squad.counts.push_back(counts[i]);
  }
  return squad;
}

// Each list is indexed by radar event type; a short list is padded with 0
// now, so no lookup can run past its end during a match.
void readRadarList(const IniSection& section, std::string_view key,
                   std::array<double, RadarRules::kEventTypes>& out) {
  // The list is read into a vector first because its length comes from the file, while the
  // destination has a fixed number of slots.
  std::vector<double> values = section.getNumberArray(key);
  // An absent key is not reported; the warning is for a list that was written but is too short. A
  // list that is too long passes silently, and its surplus values are ignored by the copy below.
  if (section.has(key) && values.size() < out.size()) {
    log::warn("Rules", "[{}] {} lists {} of {} radar event types; the rest read 0.", section.name(), key,
              values.size(), out.size());
  }
  // Writes the whole array, so values it held before do not survive, even when the key is absent.
  // With three values given, slots 0 to 2 take them and the rest become 0; the size test runs
  // before the access, so `values` is not read past its end.
  for (size_t i = 0; i < out.size(); ++i) out[i] = i < values.size() ? values[i] : 0;
}

// Pairs the key looked up in [General] with the group name it fills. A row added here makes its
// key mandatory, since the reader throws when one is missing, and the array size in the type must
// grow with it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPrerequisiteCategories{{
    {"PrerequisitePower", "POWER"},
    {"PrerequisiteFactory", "FACTORY"},
    {"PrerequisiteBarracks", "BARRACKS"},
    {"PrerequisiteRadar", "RADAR"},
    {"PrerequisiteTech", "TECH"},
    {"PrerequisiteProc", "PROC"},
}};

// Builds the groups in three layers whose order matters: the mandatory categories, then the
// optional generic section, which replaces groups of the same name, then the alternates, which
// append. With PrerequisitePower=A, a generic entry POWER=B and PrerequisitePowerAlternate=C, the
// POWER group ends as B, C. Handling the alternates earlier would let a replacement discard them.
// Group names are stored in upper case, so the layers meet on the same name whatever case the file
// uses.
GenericPrerequisiteGroups readPrerequisiteGroups(const IniSection& general, const IniSection* generic) {
  GenericPrerequisiteGroups groups;
  for (const auto& [key, name] : kPrerequisiteCategories) {
    // The test is for the key's presence, before its value is read. A missing category stops the
    // whole read, because the exception is not caught in this file.
    if (!general.has(key))
      throw RulesError("Missing prerequisite category " + std::string(key) + " in [General] section");
    groups.groups.insertOrAssign(std::string(name), upperCaseList(general, key));
  }
  // The section is optional, and null means the categories above stand as they are.
  if (generic) {
    for (const auto& [key, value] : generic->entries()) {
      // Assigning replaces the whole member list instead of extending it. The key is trimmed and
      // upper-cased first, so an entry written as "power" overrides the POWER group from
      // [General]. Names outside the category table are accepted and add groups of their own.
      groups.groups.insertOrAssign(text::toUpperAscii(text::trim(key)), upperCaseList(*generic, key));
    }
  }
  // Prerequisite<X>Alternate adds alternates to X.
  for (const auto& [key, value] : general.entries()) {
    // The two fixed parts are 12 and 9 characters long, so a key must exceed 21 to have a name
    // between them. "PrerequisiteAlternate" is exactly 21 and is skipped; without the length test
    // it would yield a group with an empty name. The comparisons ignore case. The plain category
    // keys also begin with "Prerequisite" but fail the suffix test.
    if (key.size() <= 21 || !text::startsWithIgnoreCase(key, "Prerequisite") ||
        !text::endsWithIgnoreCase(key, "Alternate")) {
      continue;
    }
    // Cuts out the middle part: "PrerequisiteProcAlternate" has 25 characters, so 4 are taken from
    // position 12, giving "Proc" and then "PROC". Upper-casing is what makes it meet the group
    // stored above.
    std::string group = text::toUpperAscii(std::string_view(key).substr(12, key.size() - 12 - 9));
    // Indexing with a name that has no group yet starts an empty one, so alternates can also
    // create a group. The reference stays valid through the loop below because nothing there adds
    // to the map.
    std::vector<std::string>& members = groups.groups[group];
    // The names come from a temporary list that the loop keeps alive, so they can be moved out
    // instead of copied. They go after the existing members, and duplicates are kept.
    for (std::string& name : upperCaseList(general, key)) members.push_back(std::move(name));
  }
  return groups;
}

// Splits an entry at its first colon into a kind and an argument, mapping synonyms to one
// canonical kind. "Cash: 500" becomes money with "500", and "plane:X" becomes aircraft with "X".
// The kind is matched without regard to case, while the argument keeps its case and any further
// colons: "unit:a:b" gives the argument "a:b". Arguments are not checked here, so they can be
// empty or fail to be a number.
SecretLabBoon parseBoon(std::string_view entry) {
  std::string_view trimmed = text::trim(entry);
  size_t colon = trimmed.find(':');
  // An entry without a colon is taken as an amount of money, so "2000" means the same as
  // "money:2000".
  if (colon == std::string_view::npos) return {"money", std::string(trimmed)};
  std::string kind = text::toLowerAscii(text::trim(trimmed.substr(0, colon)));
  std::string argument(text::trim(trimmed.substr(colon + 1)));
  // Code that reads the boons needs to handle just the canonical words returned here, not the
  // spellings a file may use. A new synonym belongs in one of these tests.
  if (kind == "money" || kind == "cash" || kind == "credits") return {"money", argument};
  if (kind == "aircraft" || kind == "plane") return {"aircraft", argument};
  if (kind == "veterancy" || kind == "veteran" || kind == "promotion") return {"veterancy", argument};
  if (kind == "reveal" || kind == "map") return {"reveal", argument};
  // These kinds have no synonyms, so the lower-cased word is returned as it is.
  if (kind == "infantry" || kind == "vehicle" || kind == "building" || kind == "unit")
    return {kind, argument};
  // An unrecognised kind does not throw. The entry stays in the list as "unknown" with its
  // argument, but the word that was written is lost.
  return {"unknown", argument};
}

// Reads the comma-separated boons in file order. An absent or empty value gives an empty list,
// whereas an empty entry inside the list is an error.
std::vector<SecretLabBoon> readBoons(const IniSection& general) {
  std::vector<SecretLabBoon> boons;
  std::optional<std::string> value = extensionText(general, "SecretLab.PossibleBoons");
  if (!value || value->empty()) return boons;
  // The entries are views into `value`, so that string has to outlive the loop. `parseBoon` copies
  // what it keeps, which lets the returned boons outlive both.
  std::vector<std::string_view> entries = text::split(*value, ',');
  // One trailing comma is no entry.
  if (entries.size() > 1 && text::trim(entries.back()).empty()) entries.pop_back();
  // At most one empty entry has been removed by now, and not when it was the sole entry. "a,b,"
  // therefore yields two boons, while "a,b,," still has an empty third entry and throws. A lone
  // "," splits into two empty entries, loses one and throws on the other.
  for (std::string_view entry : entries) {
    if (text::trim(entry).empty()) throw RulesError("Invalid Ares secret lab boon: empty entry");
    boons.push_back(parseBoon(entry));
  }
  return boons;
}

// Read as a group: if [General] holds at least one of these keys, the caller gets a full
// AresGeneral with defaults for the absent ones; otherwise it gets nothing. Adding a row thus also
// adds a key that can bring the whole record into being. The dotted names sort the flat INI keys
// into the `selfHeal` and `civilianVehicle` objects of the dump.
const FieldTable<AresGeneral> kAresGeneralFields{
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::infantryGainSelfHeal, ext::list>(
        "InfantryGainSelfHeal", "selfHeal.infantryGainSelfHeal"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::unitsGainSelfHeal, ext::list>(
        "UnitsGainSelfHeal", "selfHeal.unitsGainSelfHeal"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::infantrySelfHealRate, ext::number>(
        "InfantrySelfHealRate", "selfHeal.infantrySelfHealRate"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::unitsSelfHealRate, ext::number>(
        "UnitsSelfHealRate", "selfHeal.unitsSelfHealRate"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::aiVsHumanInfantrySelfHeal, ext::boolean>(
        "AIVsHumanInfantrySelfHeal", "selfHeal.aiVsHumanInfantrySelfHeal"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::aiVsHumanUnitsSelfHeal, ext::boolean>(
        "AIVsHumanUnitsSelfHeal", "selfHeal.aiVsHumanUnitsSelfHeal"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::aiVsHumanRocketSelfHeal, ext::boolean>(
        "AIVsHumanRocketSelfHeal", "selfHeal.aiVsHumanRocketSelfHeal"),
    nestedField<&AresGeneral::selfHeal, &AresGeneral::SelfHeal::allowSelfHealRate, ext::boolean>(
        "AllowSelfHealRate", "selfHeal.allowSelfHealRate"),
    field<&AresGeneral::revealSpecialUnits, ext::boolean>("RevealSpecialUnits", "revealSpecialUnits"),
    field<&AresGeneral::revealSpecialUnitsMultiplier, ext::number>("RevealSpecialUnitsMultiplier",
                                                                   "revealSpecialUnitsMultiplier"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::enemy, ext::boolean>(
        "CivilianVehicleEnemy", "civilianVehicle.enemy"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::antiInfantry, ext::boolean>(
        "CivilianVehicleAntiInfantry", "civilianVehicle.antiInfantry"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::antiTank, ext::boolean>(
        "CivilianVehicleAntiTank", "civilianVehicle.antiTank"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::antiPlane, ext::boolean>(
        "CivilianVehicleAntiPlane", "civilianVehicle.antiPlane"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::artillery, ext::boolean>(
        "CivilianVehicleArtillery", "civilianVehicle.artillery"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::prone, ext::boolean>(
        "CivilianVehicleProne", "civilianVehicle.prone"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::heavy, ext::boolean>(
        "CivilianVehicleHeavy", "civilianVehicle.heavy"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::veryHeavy, ext::boolean>(
        "CivilianVehicleVeryHeavy", "civilianVehicle.veryHeavy"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::light, ext::boolean>(
        "CivilianVehicleLight", "civilianVehicle.light"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::medium, ext::boolean>(
        "CivilianVehicleMedium", "civilianVehicle.medium"),
    nestedField<&AresGeneral::civilianVehicle, &AresGeneral::CivilianVehicle::infantry, ext::boolean>(
        "CivilianVehicleInfantry", "civilianVehicle.infantry"),
    field<&AresGeneral::globalVeteranRatio, ext::number>("GlobalVeteranRatio", "globalVeteranRatio"),
};

// A converter with the signature the table rows expect, so it can stand in for the shared ones. It
// rounds before it clamps: 2.5 becomes 3, and -7 becomes 0. `current` passes through the same
// steps when it serves as the fallback, so a fractional default would be rounded too.
double roundedAtLeastZero(const IniSection& s, std::string_view key, double current) {
  return std::max(0.0, num::roundHalfUp(extensionNumber(s, key, current)));
}

// Apart from `attackDelay` and `noTibFactor`, these rows accept a boolean or a number, with a
// non-zero number counting as true. Like the table above it is read as a group, so the record
// exists only when one of the keys is written.
const FieldTable<AresAiRules> kAresAiFields{
    field<&AresAiRules::alwaysUsesShield, ext::boolOrNumber>("AIAlwaysUsesShield", "alwaysUsesShield"),
    field<&AresAiRules::holdGround, ext::boolOrNumber>("AIHoldGround", "holdGround"),
    field<&AresAiRules::treatyForWar, ext::boolOrNumber>("AIPreatyForWar", "treatyForWar"),
    field<&AresAiRules::attackDelay, roundedAtLeastZero>("AIAttackDelay", "attackDelay"),
    field<&AresAiRules::canRepair, ext::boolOrNumber>("AICanRepair", "canRepair"),
    field<&AresAiRules::buildPower, ext::boolOrNumber>("AIBuildPower", "buildPower"),
    field<&AresAiRules::canBuildExtraPower, ext::boolOrNumber>("AICanBuildExtraPower", "canBuildExtraPower"),
    field<&AresAiRules::baseNormal, ext::boolOrNumber>("AIBaseNormal", "baseNormal"),
    field<&AresAiRules::firstTimeInit, ext::boolOrNumber>("AIFirstTimeInit", "firstTimeInit"),
    field<&AresAiRules::noTibFactor, ext::number>("AINoTibFactor", "noTibFactor"),
    field<&AresAiRules::canMakeWall, ext::boolOrNumber>("AICanMakeWall", "canMakeWall"),
    field<&AresAiRules::canWallCheat, ext::boolOrNumber>("CanWallCheat", "canWallCheat"),
};

// Differs from `roundedAtLeastZero` in dropping the fraction: 3.9 becomes 3 here and 4 there.
// Negative results become 0. The constant has to stay the first argument of std::max, because a
// NaN in second place then loses the comparison and 0 is returned.
double truncatedAtLeastZero(const IniSection& s, std::string_view key, double current) {
  return std::max(0.0, std::trunc(extensionNumber(s, key, current)));
}

// Read straight into a record that already exists, so unlike the two group tables it leaves no
// "absent" state: without these keys the defaults of DegradeRules apply. The two amounts become
// whole numbers of at least 0, while the percentage is stored as read.
const FieldTable<DegradeRules> kDegradeFields{
    field<&DegradeRules::enabled, ext::boolean>("Degrade.Enabled", "enabled"),
    field<&DegradeRules::percentage, ext::number>("Degrade.Percentage", "percentage"),
    field<&DegradeRules::amountNormal, truncatedAtLeastZero>("Degrade.AmountNormal", "amountNormal"),
    field<&DegradeRules::amountConsumer, truncatedAtLeastZero>("Degrade.AmountConsumer", "amountConsumer"),
};

}  // namespace

// Picks the squad for a side and returns a pointer into this record, valid as long as the record
// lives and is not moved. Callers must handle null, which is the answer for a side with no squad
// of its own and for an unset side, since an empty optional equals none of the values tested. The
// `amer` squad is not chosen here.
const ParadropSquad* ParadropRules::squadFor(std::optional<SideType> side, std::string_view sideName) const {
  if (side == SideType::GDI) return &ally;
  if (side == SideType::Nod) return &sov;
  // A Yuri squad with no types falls back to the Soviet one. `readSquad` leaves the types empty
  // when the keys list nothing or when the counts are all 0, so both cases take the fallback.
  if (side == SideType::Yuri) return yuri.types.empty() ? &sov : &yuri;
  // Inserting the name doubles as the test for whether this side was reported before, which keeps
  // repeated lookups during a match from filling the log. The set changes inside a const method,
  // so it has to be a mutable member.
  if (warnedSides_.insert(std::string(sideName))) {
    log::warn("Ares", "No paradrop squad definition for side \"{}\"", sideName);
  }
  return nullptr;
}

// Matches the type names read from the two missile key families, ignoring case. If both families
// name the same type, `v3Rocket` wins because it is tested first. The result refers into this
// record, and an unmatched type throws, so callers get no null to check.
const MissileRules& GeneralRules::getMissileRules(std::string_view type) const {
  if (text::equalsIgnoreCase(v3Rocket.type, type)) return v3Rocket;
  if (text::equalsIgnoreCase(dMisl.type, type)) return dMisl;
  throw RulesError("Unsupported missile type \"" + std::string(type) + "\"");
}

// Reads everything in one pass and returns a complete record or throws. Either pointer may be
// null, which means that section is absent; `general` is required and must hold the prerequisite
// categories. The main table has to run before the clamps, since they correct what it stored, and
// before the hand-read parts that fill other members of the same sub-records.
GeneralRules readGeneralRules(const IniSection& general, const IniSection* specialWeapons,
                              const IniSection* genericPrerequisites) {
  GeneralRules rules;
  kGeneralFields.read(general, rules);
  // The table's converter has already rounded both drop pod numbers down, so -0.5 arrives here as
  // -1 and becomes 0. Like the other limits below, this runs whether or not the key was written,
  // so it applies to defaults too.
  rules.dropPodMinimum = std::max(0.0, rules.dropPodMinimum);
  rules.dropPodMaximum = std::max(0.0, rules.dropPodMaximum);
  // Kept between 0 and 1: a value of 1.5 is stored as 1, and a negative one as 0.
  rules.refundPercent = clampNumber(rules.refundPercent, 0, 1);
  // An upper limit alone: 15 becomes 10, while 4 is left as it is.
  rules.revealTriggerRadius = std::min(10.0, rules.revealTriggerRadius);
  // A lower limit alone: 0.5 becomes 1, and larger values pass unchanged.
  rules.veteran.sight = std::max(1.0, rules.veteran.sight);
  // The prefix decides which keys are read, and the `type` read with it is what `getMissileRules`
  // later compares.
  rules.v3Rocket = readMissile(general, "V3Rocket");
  rules.dMisl = readMissile(general, "DMisl");
  // The main table has already set `radius` and `paradropPlane` in this sub-record. The squads go
  // into separate members, so assigning them does not disturb those values; replacing
  // `rules.paradrop` as a whole would.
  rules.paradrop.ally = readSquad(general, "Ally");
  rules.paradrop.amer = readSquad(general, "Amer");
  rules.paradrop.sov = readSquad(general, "Sov");
  rules.paradrop.yuri = readSquad(general, "Yuri");
  readRadarList(general, "RadarEventSuppressionDistances", rules.radar.eventSuppressionDistances);
  readRadarList(general, "RadarEventVisibilityDurations", rules.radar.eventVisibilityDurations);
  readRadarList(general, "RadarEventDurations", rules.radar.eventDurations);
  // Throws if a category is missing, in which case the partly filled record is discarded.
  rules.prerequisites = readPrerequisiteGroups(general, genericPrerequisites);
  // Without the section the list keeps the default from GeneralRules.
  if (specialWeapons) rules.hunterSeekerBuildings = specialWeapons->getArray("HSBuilding");

  // The list converter keeps "none" as an ordinary entry, so it is filtered out here. A value of
  // just "none" then leaves an empty list instead of a list with a type of that name.
  std::erase_if(rules.bountyEnablers, [](const std::string& name) { return isNoneOrEmpty(name); });
  // Fills the one member of `secretLabRules` that needs parsing; the table has already read its
  // other settings.
  rules.secretLabRules.boons = readBoons(general);
  // The result stays unset when none of the group's keys is present, which lets later code tell
  // "not configured" from "configured with default values".
  rules.aresGeneral = kAresGeneralFields.readGroup(general);
  rules.aresAI = kAresAiFields.readGroup(general);
  // The returned flag is ignored on purpose of the record's shape: `degradeRules` is a plain
  // member, so it keeps its defaults when no key is found.
  kDegradeFields.read(general, rules.degradeRules);
  return rules;
}

// Renders the record for dumps. The table writes the simple fields, and the rest is added by hand,
// so a member filled by one of the special readers must also be added here to show up.
nlohmann::json generalJson(const GeneralRules& rules) {
  // Has to come first: it creates the root object along with the nested ones, such as "paradrop",
  // "radar" and "secretLabRules", that later lines add to. Running it later would replace what
  // they wrote.
  nlohmann::json out = kGeneralFields.dump(rules);
  out["v3Rocket"] = missileJson(rules.v3Rocket);
  out["dMisl"] = missileJson(rules.dMisl);
  // Types and counts are written as two parallel arrays, matching how the squad stores them.
  auto squad = [](const ParadropSquad& s) {
    return nlohmann::json{{"types", s.types}, {"counts", s.counts}};
  };
  // Indexing finds the "paradrop" object made by the table's dotted names and adds a key beside
  // "radius" and "paradropPlane". Assigning a new object to out["paradrop"] would drop those two.
  out["paradrop"]["ally"] = squad(rules.paradrop.ally);
  out["paradrop"]["amer"] = squad(rules.paradrop.amer);
  out["paradrop"]["sov"] = squad(rules.paradrop.sov);
  out["paradrop"]["yuri"] = squad(rules.paradrop.yuri);
  out["radar"]["eventSuppressionDistances"] = rules.radar.eventSuppressionDistances;
  out["radar"]["eventVisibilityDurations"] = rules.radar.eventVisibilityDurations;
  out["radar"]["eventDurations"] = rules.radar.eventDurations;
  // Starts as an explicit object so that a record with no groups prints {} instead of null.
  nlohmann::json groups = nlohmann::json::object();
  for (const auto& [name, members] : rules.prerequisites.groups) groups[name] = members;
  out["prerequisites"] = groups;
  out["hunterSeekerBuildings"] = rules.hunterSeekerBuildings;
  // Starts as an explicit array for the same reason: no boons gives [], not null.
  nlohmann::json boons = nlohmann::json::array();
  for (const SecretLabBoon& boon : rules.secretLabRules.boons) {
    // The inner braces make one object with two keys. They are appended as a single element
    // because `boons` is already an array.
    boons.push_back({{"kind", boon.kind}, {"argument", boon.argument}});
  }
  out["secretLabRules"]["boons"] = boons;
  // An absent group is written as null, while a present one lists its fields in full, including
  // those still at their defaults. The dump therefore keeps the distinction that `readGroup` made.
  out["aresGeneral"] =
      rules.aresGeneral ? kAresGeneralFields.dump(*rules.aresGeneral) : nlohmann::json(nullptr);
  out["aresAI"] = rules.aresAI ? kAresAiFields.dump(*rules.aresAI) : nlohmann::json(nullptr);
  // Needs no null case, since this record exists whether or not its keys were written.
  out["degradeRules"] = kDegradeFields.dump(rules.degradeRules);
  return out;
}

}  // namespace veldrun::rules
