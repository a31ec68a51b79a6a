/*
 * Turns INI sections into plain rule records and writes those records out as JSON. Constant tables
 * tie each member to its INI key, its converter and its JSON name, so one table drives both
 * directions and the two cannot drift apart. A reader lets its table fill the record, then handles
 * what a table entry cannot express: fallbacks to another section or field, scaling, and colour
 * checks. Fields kept outside the tables are read by hand and must be added by hand to the JSON
 * too. The elevation record also gets its range calculation here.
 */
#include "engine/rules/global/global_records.h"

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "common/text.h"
#include "engine/rules/field_table.h"

namespace veldrun::rules {

namespace {

// A non-empty text replaces the current one; an empty one counts as unset.
std::string nonEmptyText(const IniSection& s, std::string_view key, const std::string& current) {
  // The trim only decides whether anything is there, so a value of blanks keeps the current text.
  // What is returned is the string as getString gave it, not the trimmed view.
  std::string value = s.getString(key);
  return text::trim(value).empty() ? current : value;
}

// Both ends are included and numbers get no leading zeros: prefix "DBRIS", 1 to 9 and suffix "LG"
// give DBRIS1LG up to DBRIS9LG. If first is greater than last, the list is empty.
std::vector<std::string> numbered(std::string_view prefix, int first, int last, std::string_view suffix) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i)
    names.push_back(std::string(prefix) + std::to_string(i) + std::string(suffix));
  return names;
}

// Yields 20 names, the ten ending in LG before the ten ending in SM. The tenth of each set is
// spelled DBRS10 and not DBRIS10, so it is added outside the numbered run.
std::vector<std::string> defaultMetallicDebris() {
  std::vector<std::string> names = numbered("DBRIS", 1, 9, "LG");
  names.push_back("DBRS10LG");
  // The temporary list lives until the loop ends and nobody else sees it, so its strings can be
  // moved out instead of copied.
  for (std::string& name : numbered("DBRIS", 1, 9, "SM")) names.push_back(std::move(name));
  names.push_back("DBRS10SM");
  return names;
}

using AV = AudioVisualRules;
// The name keys, which fall back to [General] before their defaults.
const FieldTable<AudioVisualRules> kAudioVisualNames{
    field<&AV::behind, nonEmptyText>("Behind", "behind"),
    field<&AV::chronoBlast, nonEmptyText>("ChronoBlast", "chronoBlast"),
    field<&AV::chronoBlastDest, nonEmptyText>("ChronoBlastDest", "chronoBlastDest"),
    field<&AV::chronoPlacement, nonEmptyText>("ChronoPlacement", "chronoPlacement"),
    field<&AV::chronoSparkle1, nonEmptyText>("ChronoSparkle1", "chronoSparkle1"),
    field<&AV::flyerHelper, nonEmptyText>("FlyerHelper", "flyerHelper"),
    field<&AV::impactLandSound, nonEmptyText>("ImpactLandSound", "impactLandSound"),
    field<&AV::impactWaterSound, nonEmptyText>("ImpactWaterSound", "impactWaterSound"),
    field<&AV::infantryExplode, nonEmptyText>("InfantryExplode", "infantryExplode"),
    field<&AV::infantryElectrocuted, nonEmptyText>("InfantryElectrocuted", "infantryElectrocuted"),
    field<&AV::flamingInfantry, nonEmptyText>("FlamingInfantry", "flamingInfantry"),
    field<&AV::infantryHeadPop, nonEmptyText>("InfantryHeadPop", "infantryHeadPop"),
    field<&AV::infantryNuked, nonEmptyText>("InfantryNuked", "infantryNuked"),
    field<&AV::infantryVirus, nonEmptyText>("InfantryVirus", "infantryVirus"),
    field<&AV::infantryMutate, nonEmptyText>("InfantryMutate", "infantryMutate"),
    field<&AV::infantryBrute, nonEmptyText>("InfantryBrute", "infantryBrute"),
    field<&AV::ironCurtainInvokeAnim, nonEmptyText>("IronCurtainInvokeAnim", "ironCurtainInvokeAnim"),
    field<&AV::nukeTakeOff, nonEmptyText>("NukeTakeOff", "nukeTakeOff"),
    field<&AV::wake, nonEmptyText>("Wake", "wake"),
    field<&AV::parachute, nonEmptyText>("Parachute", "parachute"),
    field<&AV::moveFlash, nonEmptyText>("MoveFlash", "moveFlash"),
    field<&AV::warpOut, nonEmptyText>("WarpOut", "warpOut"),
    field<&AV::warpAway, nonEmptyText>("WarpAway", "warpAway"),
    field<&AV::dig, nonEmptyText>("Dig", "dig"),
    field<&AV::digSound, nonEmptyText>("DigSound", "digSound"),
    field<&AV::weaponNullifyAnim, nonEmptyText>("WeaponNullifyAnim", "weaponNullifyAnim"),
    field<&AV::weatherConBoltExplosion, nonEmptyText>("WeatherConBoltExplosion", "weatherConBoltExplosion"),
    field<&AV::firestormActiveAnim, nonEmptyText>("FirestormActiveAnim", "firestormActiveAnim"),
    field<&AV::firestormIdleAnim, nonEmptyText>("FirestormIdleAnim", "firestormIdleAnim"),
    field<&AV::firestormGroundAnim, nonEmptyText>("FirestormGroundAnim", "firestormGroundAnim"),
    field<&AV::firestormAirAnim, nonEmptyText>("FirestormAirAnim", "firestormAirAnim"),
    field<&AV::cloakSound, nonEmptyText>("CloakSound", "cloakSound"),
    field<&AV::decloakSound, nonEmptyText>("DecloakSound", "decloakSound"),
    field<&AV::quickMatchTimer, nonEmptyText>("QuickMatchTimer", "quickMatchTimer"),
};

// Kept apart from the name table because these keys are read from the record's own section only.
// An entry moved to the name table would start to take values from [General] as well.
const FieldTable<AudioVisualRules> kAudioVisualValues{
    field<&AV::ambientChangeRate, convert::number>("AmbientChangeRate", "ambientChangeRate"),
    field<&AV::ambientChangeStep, convert::number>("AmbientChangeStep", "ambientChangeStep"),
    field<&AV::bridgeExplosions, convert::list>("BridgeExplosions", "bridgeExplosions"),
    field<&AV::chronoBeamColor, convert::numbers>("ChronoBeamColor", "chronoBeamColor"),
    field<&AV::conditionRed, convert::number>("ConditionRed", "conditionRed"),
    field<&AV::conditionYellow, convert::number>("ConditionYellow", "conditionYellow"),
    field<&AV::creditTicks, convert::list>("CreditTicks", "creditTicks"),
    field<&AV::extraAircraftLight, convert::number>("ExtraAircraftLight", "extraAircraftLight"),
    field<&AV::extraInfantryLight, convert::number>("ExtraInfantryLight", "extraInfantryLight"),
    field<&AV::extraUnitLight, convert::number>("ExtraUnitLight", "extraUnitLight"),
    field<&AV::gravity, convert::number>("Gravity", "gravity"),
    field<&AV::idleActionFrequency, convert::number>("IdleActionFrequency", "idleActionFrequency"),
    field<&AV::messageDuration, convert::number>("MessageDuration", "messageDuration"),
    field<&AV::metallicDebris, convert::list>("MetallicDebris", "metallicDebris"),
    field<&AV::deadBodies, convert::list>("DeadBodies", "deadBodies"),
    field<&AV::weatherConClouds, convert::list>("WeatherConClouds", "weatherConClouds"),
    field<&AV::weatherConBolts, convert::list>("WeatherConBolts", "weatherConBolts"),
    field<&AV::bountyDisplay, convert::number>("BountyDisplay", "bountyDisplay"),
    field<&AV::veteranFlashTimer, convert::number>("VeteranFlashTimer", "veteranFlashTimer"),
    field<&AV::eliteFlashTimer, convert::number>("EliteFlashTimer", "eliteFlashTimer"),
    field<&AV::cloakingStages, convert::number>("CloakingStages", "cloakingStages"),
};

// `DamageFireTypes` split at "." and ",".
std::vector<std::string> fireNames(const IniSection& section) {
  // The names are collected as copies, since the views made below point into the local string and
  // die with it.
  std::vector<std::string> names;
  std::string value = section.getString("DamageFireTypes");
  size_t start = 0;
  // Runs one step past the last character so that the final name is closed without needing a
  // separator after it. For "FIRE01.FIRE02, FIRE03" the cuts fall at 6, 13 and 21, the length, and
  // trimming removes the blank before the third name.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == '.' || value[i] == ',') {
      std::string_view name = text::trim(std::string_view(value).substr(start, i - start));
      // Skips empty pieces, so "A,,B" gives two names and a trailing separator adds none.
      if (!name.empty()) names.emplace_back(name);
      // After the last round this lies one past the length, where substr would throw, but the loop
      // ends before it is used again.
      start = i + 1;
    }
  }
  // Reached when the text is empty and also when it holds nothing but separators and blanks, so
  // callers always get at least one name.
  if (names.empty()) names = {"FIRE01", "FIRE02", "FIRE03"};
  return names;
}

using CD = CombatDamageRules;
// The first text of an entry is the INI key, the second the JSON name, and they may differ, as
// with BerserkROFMultiplier. FirestormWarhead is left out because its default is another field of
// the same record; readCombatDamageRules deals with it.
const FieldTable<CombatDamageRules> kCombatDamageFields{
    field<&CD::ballisticScatter, convert::number>("BallisticScatter", "ballisticScatter"),
    field<&CD::bridgeStrength, convert::number>("BridgeStrength", "bridgeStrength"),
    field<&CD::c4Delay, convert::number>("C4Delay", "c4Delay"),
    field<&CD::c4Warhead, convert::text>("C4Warhead", "c4Warhead"),
    field<&CD::deathWeapon, convert::text>("DeathWeapon", "deathWeapon"),
    field<&CD::dMislEliteWarhead, convert::text>("DMislEliteWarhead", "dMislEliteWarhead"),
    field<&CD::dMislWarhead, convert::text>("DMislWarhead", "dMislWarhead"),
    field<&CD::flameDamage, convert::number>("FlameDamage", "flameDamage"),
    field<&CD::flameDamage2, convert::number>("FlameDamage2", "flameDamage2"),
    field<&CD::ironCurtainDuration, convert::number>("IronCurtainDuration", "ironCurtainDuration"),
    field<&CD::permaControlledAnimationType, convert::text>("PermaControlledAnimationType",
                                                            "permaControlledAnimationType"),
    field<&CD::ivanDamage, convert::number>("IvanDamage", "ivanDamage"),
    field<&CD::ivanIconFlickerRate, convert::number>("IvanIconFlickerRate", "ivanIconFlickerRate"),
    field<&CD::ivanTimedDelay, convert::number>("IvanTimedDelay", "ivanTimedDelay"),
    field<&CD::ivanWarhead, convert::text>("IvanWarhead", "ivanWarhead"),
    field<&CD::canDetonateTimeBomb, convert::boolean>("CanDetonateTimeBomb", "canDetonateTimeBomb"),
    field<&CD::canDetonateDeathBomb, convert::boolean>("CanDetonateDeathBomb", "canDetonateDeathBomb"),
    field<&CD::berserkRofMultiplier, convert::number>("BerserkROFMultiplier", "berserkRofMultiplier"),
    field<&CD::openToppedRangeBonus, convert::number>("OpenToppedRangeBonus", "openToppedRangeBonus"),
    field<&CD::splashList, convert::list>("SplashList", "splashList"),
    field<&CD::v3EliteWarhead, convert::text>("V3EliteWarhead", "v3EliteWarhead"),
    field<&CD::v3Warhead, convert::text>("V3Warhead", "v3Warhead"),
};

using RR = RadiationRules;
// The number-list converter used for RadColor does not fix the length, which is why
// readRadiationRules checks for three numbers afterwards.
const FieldTable<RadiationRules> kRadiationFields{
    field<&RR::radDurationMultiple, convert::number>("RadDurationMultiple", "radDurationMultiple"),
    field<&RR::radApplicationDelay, convert::number>("RadApplicationDelay", "radApplicationDelay"),
    field<&RR::radLevelMax, convert::number>("RadLevelMax", "radLevelMax"),
    field<&RR::radLevelDelay, convert::number>("RadLevelDelay", "radLevelDelay"),
    field<&RR::radLightDelay, convert::number>("RadLightDelay", "radLightDelay"),
    field<&RR::radLevelFactor, convert::number>("RadLevelFactor", "radLevelFactor"),
    field<&RR::radLightFactor, convert::number>("RadLightFactor", "radLightFactor"),
    field<&RR::radTintFactor, convert::number>("RadTintFactor", "radTintFactor"),
    field<&RR::radColor, convert::numbers>("RadColor", "radColor"),
    field<&RR::radSiteWarhead, convert::text>("RadSiteWarhead", "radSiteWarhead"),
};

const FieldTable<AiRules> kAiFields{
    field<&AiRules::buildPower, convert::list>("BuildPower", "buildPower"),
    field<&AiRules::buildRefinery, convert::list>("BuildRefinery", "buildRefinery"),
    field<&AiRules::buildTech, convert::list>("BuildTech", "buildTech"),
    field<&AiRules::tiberiumFarScan, convert::number>("TiberiumFarScan", "tiberiumFarScan"),
    field<&AiRules::tiberiumNearScan, convert::number>("TiberiumNearScan", "tiberiumNearScan"),
};

// UnitCrateType goes through the typeName converter while the sound and image names use plain
// text, so keep that difference when adding or reordering entries.
const FieldTable<CrateRules> kCrateFields{
    field<&CrateRules::crateMaximum, convert::number>("CrateMaximum", "crateMaximum"),
    field<&CrateRules::crateMinimum, convert::number>("CrateMinimum", "crateMinimum"),
    field<&CrateRules::crateRadius, convert::number>("CrateRadius", "crateRadius"),
    field<&CrateRules::crateRegen, convert::number>("CrateRegen", "crateRegen"),
    field<&CrateRules::unitCrateType, convert::typeName>("UnitCrateType", "unitCrateType"),
    field<&CrateRules::healCrateSound, convert::text>("HealCrateSound", "healCrateSound"),
    field<&CrateRules::crateImg, convert::text>("CrateImg", "crateImg"),
    field<&CrateRules::waterCrateImg, convert::text>("WaterCrateImg", "waterCrateImg"),
    field<&CrateRules::freeMCV, convert::boolean>("FreeMCV", "freeMCV"),
};

// The JSON names drop the Elevation prefix of the INI keys: ElevationBonusCap comes out as
// bonusCap. Whoever reads the JSON depends on the short names.
const FieldTable<ElevationModel> kElevationFields{
    field<&ElevationModel::increment, convert::number>("ElevationIncrement", "increment"),
    field<&ElevationModel::incrementBonus, convert::number>("ElevationIncrementBonus", "incrementBonus"),
    field<&ElevationModel::bonusCap, convert::number>("ElevationBonusCap", "bonusCap"),
};

using MP = MultiplayerDialogSettings;
// The optional converters let a setting stay unset, so a missing key can be told from a 0 or a no.
// The switches differ in their template argument: six pass false, and the last three,
// AlliesAllowed, AllyChangeAllowed and BridgeDestruction, pass true. A new switch has to choose
// one deliberately.
const FieldTable<MultiplayerDialogSettings> kDialogFields{
    field<&MP::minMoney, convert::optionalNumber>("MinMoney", "minMoney"),
    field<&MP::money, convert::optionalNumber>("Money", "money"),
    field<&MP::maxMoney, convert::optionalNumber>("MaxMoney", "maxMoney"),
    field<&MP::moneyIncrement, convert::optionalNumber>("MoneyIncrement", "moneyIncrement"),
    field<&MP::minUnitCount, convert::optionalNumber>("MinUnitCount", "minUnitCount"),
    field<&MP::unitCount, convert::optionalNumber>("UnitCount", "unitCount"),
    field<&MP::maxUnitCount, convert::optionalNumber>("MaxUnitCount", "maxUnitCount"),
    field<&MP::gameSpeed, convert::optionalNumber>("GameSpeed", "gameSpeed"),
    field<&MP::techLevel, convert::optionalNumber>("TechLevel", "techLevel"),
    field<&MP::crates, convert::optionalBool<false>>("Crates", "crates"),
    field<&MP::mcvRedeploys, convert::optionalBool<false>>("MCVRedeploys", "mcvRedeploys"),
    field<&MP::shortGame, convert::optionalBool<false>>("ShortGame", "shortGame"),
    field<&MP::superWeapons, convert::optionalBool<false>>("SuperWeapons", "superWeapons"),
    field<&MP::mustAlly, convert::optionalBool<false>>("MustAlly", "mustAlly"),
    field<&MP::multiEngineer, convert::optionalBool<false>>("MultiEngineer", "multiEngineer"),
    field<&MP::alliesAllowed, convert::optionalBool<true>>("AlliesAllowed", "alliesAllowed"),
    field<&MP::allyChangeAllowed, convert::optionalBool<true>>("AllyChangeAllowed", "allyChangeAllowed"),
    field<&MP::bridgeDestruction, convert::optionalBool<true>>("BridgeDestruction", "bridgeDestruction"),
};

// Colours the match reads by position: three numbers, else (with a warning
// now rather than a failed lookup later) none.
void keepOnlyTriples(const IniSection& section, std::string_view key, std::vector<double>& values) {
  // An empty list passes without a warning because it simply means no colour. Only the count is
  // checked, not the range of the numbers: two or four values are rejected, three of any size are
  // kept.
  if (values.empty() || values.size() == 3) return;
  log::warn("Rules", "[{}] {} needs three numbers; ignoring it.", section.name(), key);
  // Emptying the list leaves just two possible states, none or exactly three, so later code needs
  // only an emptiness test before reading positions 0 to 2.
  values.clear();
}

}  // namespace

// Values are layered from weakest to strongest: built-in defaults, then names from [General], then
// the record's own section. The converter for names keeps the current text when a key is blank, so
// a Wake set in [General] survives an empty Wake in the section.
AudioVisualRules readAudioVisualRules(const IniSection& section, const IniSection* general) {
  AudioVisualRules rules;
  // The list defaults have to be in place before the tables run. Set afterwards, they would
  // overwrite whatever the section supplied.
  rules.bridgeExplosions = {"TWLT026", "TWLT036", "TWLT050", "TWLT070"};
  rules.metallicDebris = defaultMetallicDebris();
  rules.deadBodies = {"DEATH_A", "DEATH_B", "DEATH_C", "DEATH_D", "DEATH_E", "DEATH_F"};
  rules.weatherConClouds = numbered("WCCLOUD", 1, 3, "");
  rules.weatherConBolts = numbered("WCLBOLT", 1, 3, "");
  // Without a [General] section this layer is skipped, and names missing from the record's own
  // section keep their defaults.
  if (general) kAudioVisualNames.read(*general, rules);
  // Must follow the [General] pass: with the two swapped, the general names would win over the
  // more specific ones.
  kAudioVisualNames.read(section, rules);
  kAudioVisualValues.read(section, rules);
  // Scales the value once, after the last read, so a default is scaled just like a configured
  // number: 0.15 becomes 9. From here on the field holds the scaled number.
  rules.idleActionFrequency *= 60;
  keepOnlyTriples(section, "ChronoBeamColor", rules.chronoBeamColor);
  rules.fireNames = fireNames(section);
  return rules;
}

// The first dump creates the object and the second adds to it, so JSON names must not repeat
// across the two tables. idleActionFrequency appears already multiplied by 60; feeding it back as
// an INI value would scale it twice.
nlohmann::json audioVisualJson(const AudioVisualRules& rules) {
  nlohmann::json out = kAudioVisualNames.dump(rules);
  kAudioVisualValues.dump(rules, out);
  // The fire names belong to neither table, since they need their own splitting, so without this
  // line they would be missing from the output.
  out["fireNames"] = rules.fireNames;
  return out;
}

CombatDamageRules readCombatDamageRules(const IniSection& section) {
  CombatDamageRules rules;
  kCombatDamageFields.read(section, rules);
  // Has to come after the table read, because the fallback is the C4 warhead just loaded. Earlier,
  // it would pick up only the built-in default and miss a C4Warhead set in the section.
  rules.firestormWarhead = section.getString("FirestormWarhead", rules.c4Warhead);
  return rules;
}

nlohmann::json combatDamageJson(const CombatDamageRules& rules) {
  nlohmann::json out = kCombatDamageFields.dump(rules);
  // Writes the resolved name, so the output does not show whether it was configured or taken over
  // from c4Warhead.
  out["firestormWarhead"] = rules.firestormWarhead;
  return out;
}

RadiationRules readRadiationRules(const IniSection& section) {
  RadiationRules rules = kRadiationFields.readRecord(section);
  // Runs before the record is handed out, so callers see either a complete colour or an empty
  // list. The JSON then shows that empty list too, not the rejected numbers.
  keepOnlyTriples(section, "RadColor", rules.radColor);
  return rules;
}

nlohmann::json radiationJson(const RadiationRules& rules) {
  return kRadiationFields.dump(rules);
}

// The table says everything about this record, so no step follows it. A field that depends on
// another one would need handling after the read, as in readCombatDamageRules.
AiRules readAiRules(const IniSection& section) {
  return kAiFields.readRecord(section);
}

nlohmann::json aiJson(const AiRules& rules) {
  return kAiFields.dump(rules);
}

CrateRules readCrateRules(const IniSection& section) {
  return kCrateFields.readRecord(section);
}

nlohmann::json crateJson(const CrateRules& rules) {
  return kCrateFields.dump(rules);
}

ElevationModel readElevationModel(const IniSection& section) {
  return kElevationFields.readRecord(section);
}

nlohmann::json elevationJson(const ElevationModel& model) {
  return kElevationFields.dump(model);
}

// Counts the full height steps between firer and target, limits that count, then multiplies. With
// increment 4, incrementBonus 2 and bonusCap 3, heights 10 and 1 give 9 / 4 = 2.25, so 2 steps and
// a bonus of 4. Heights 20 and 1 give 4 steps, cut to 3, and a bonus of 6. The cap therefore
// applies to steps, not to the final bonus.
double ElevationModel::rangeBonus(double firerHeight, double targetHeight) const {
  // Equal or lower ground earns nothing. Without this exit a negative difference would round down
  // to at least one negative step and shorten the range.
  if (firerHeight <= targetHeight) return 0;
  return std::min(bonusCap, std::floor((firerHeight - targetHeight) / increment)) * incrementBonus;
}

// Settings are stored as read: nothing here checks that money lies between minMoney and maxMoney,
// or unitCount between its own limits.
MultiplayerDialogSettings readMultiplayerDialogSettings(const IniSection& section) {
  return kDialogFields.readRecord(section);
}

nlohmann::json dialogSettingsJson(const MultiplayerDialogSettings& settings) {
  return kDialogFields.dump(settings);
}

}  // namespace veldrun::rules
