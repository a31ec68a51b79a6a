// The extension groups of technos that carry no special reading rules beyond
// clamps: spotlight, passengers, the type options, IFV and powered-by,
// urban combat, attach effects, chronoshift, custom missiles, bounty,
// veterancy, insignia and the abduction flags.
#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/ares/techno_groups.h"
#include "engine/rules/field_table.h"
#include "engine/rules/global/general_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace ext = convert::extension;

namespace {

// The keys of this table also act as switch-on keys in groupKeys(). The height limit and the check
// of the attachment point are applied afterwards in readSpotlight().
const FieldTable<AresSpotlight> kSpotlightFields{
    field<&AresSpotlight::enabled, ext::boolean>("HasSpotlight", "enabled"),
    field<&AresSpotlight::attachedTo, ext::text>("Spotlight.AttachedTo", "attachedTo"),
    field<&AresSpotlight::startHeight, ext::number>("Spotlight.StartHeight", "startHeight"),
    field<&AresSpotlight::distance, ext::number>("Spotlight.Distance", "distance"),
    field<&AresSpotlight::disableRed, ext::boolean>("Spotlight.DisableRed", "disableRed"),
    field<&AresSpotlight::disableGreen, ext::boolean>("Spotlight.DisableGreen", "disableGreen"),
    field<&AresSpotlight::disableBlue, ext::boolean>("Spotlight.DisableBlue", "disableBlue"),
    field<&AresSpotlight::disableColor, ext::boolean>("Spotlight.DisableColor", "disableColor"),
};

// Booleans that accept only yes/true/1 and no/false/0.
bool strictBoolean(const IniSection& s, std::string_view key, bool current) {
  // A missing key becomes empty text, which matches neither word list, so it keeps the current
  // value just as an unknown word does.
  std::string value = text::toLowerAscii(extensionText(s, key).value_or(""));
  if (value == "yes" || value == "true" || value == "1") return true;
  if (value == "no" || value == "false" || value == "0") return false;
  return current;
}

// InitialPayload.Nums is not in the table because its reading depends on how many payload types
// there are. readPassengerExtension() handles it after this table has filled initialPayloadTypes.
const FieldTable<PassengerExtension> kPassengerFields{
    field<&PassengerExtension::allowedTypes, ext::list>("Passengers.Allowed", "allowedTypes"),
    field<&PassengerExtension::disallowedTypes, ext::list>("Passengers.Disallowed", "disallowedTypes"),
    field<&PassengerExtension::bySize, strictBoolean>("Passengers.BySize", "bySize"),
    field<&PassengerExtension::infantryAbsorb, strictBoolean>("InfantryAbsorb", "infantryAbsorb"),
    field<&PassengerExtension::unitAbsorb, strictBoolean>("UnitAbsorb", "unitAbsorb"),
    field<&PassengerExtension::noManualUnload, strictBoolean>("NoManualUnload", "noManualUnload"),
    field<&PassengerExtension::noManualEnter, strictBoolean>("NoManualEnter", "noManualEnter"),
    field<&PassengerExtension::initialPayloadTypes, ext::list>("InitialPayload.Types", "initialPayloadTypes"),
    field<&PassengerExtension::promoteIncludePassengers, strictBoolean>("Promote.IncludePassengers",
                                                                        "promoteIncludePassengers"),
};

// One count per type: the count at the same position, else the last count
// given, else 1; anything but a non-negative integer reads as 1.
std::vector<int64_t> payloadCounts(const IniSection& section, size_t typeCount) {
  std::vector<int64_t> given;
  for (const std::string& item : extensionList(section, "InitialPayload.Nums", false)) {
    std::optional<int64_t> count = parseInteger(item);
    // An invalid item still takes its place in the list, so the counts after it stay lined up with
    // their types.
    given.push_back(count && *count >= 0 ? *count : 1);
  }
  std::vector<int64_t> counts;
  for (size_t i = 0; i < typeCount; ++i) {
    // With four types, "2,3" gives 2, 3, 3, 3, and "2,x" gives 2, 1, 1, 1 because the invalid last
    // item, read as 1, is the one repeated. Counts beyond the number of types are dropped.
    counts.push_back(i < given.size() ? given[i] : (given.empty() ? 1 : given.back()));
  }
  return counts;
}

std::optional<int> deployDirection(const IniSection& s, std::string_view key,
                                   const std::optional<int>& current) {
  std::optional<double> value = extensionNumber(s, key);
  if (!value) return current;
  int64_t rounded = truncateToInteger(num::roundHalfUp(*value));
  // Wraps the number into 0 to 7. The remainder of a negative number is negative in C++, hence the
  // added 8: -1 becomes -1 + 8 = 7, while 10 becomes 2 + 8 = 10 and then 2.
  return static_cast<int>(((rounded % 8) + 8) % 8);
}

std::optional<double> roundedNumber(const IniSection& s, std::string_view key,
                                    const std::optional<double>& current) {
  // Rounds only a value that was given; without one the current value is returned as it is, so an
  // unset field stays unset.
  std::optional<double> value = extensionNumber(s, key);
  return value ? std::optional<double>(num::roundHalfUp(*value)) : current;
}

using Antares = AresAntaresType;
// Each reader here yields an optional, so a key that was not given stays distinct from one set to
// zero or no. nestedField reaches a member through a sub-struct, and its JSON name carries the
// matching dotted path.
const FieldTable<Antares> kAntaresFields{
    nestedField<&Antares::smoke, &Antares::Smoke::anim, ext::optionalText>("Smoke.Anim", "smoke.anim"),
    nestedField<&Antares::smoke, &Antares::Smoke::chanceRed, ext::optionalNumber>("Smoke.ChanceRed",
                                                                                  "smoke.chanceRed"),
    nestedField<&Antares::smoke, &Antares::Smoke::chanceDead, ext::optionalNumber>("Smoke.ChanceDead",
                                                                                   "smoke.chanceDead"),
    field<&Antares::refineryUseStorage, ext::optionalBoolOrNumber>("Refinery.UseStorage",
                                                                   "refineryUseStorage"),
    nestedField<&Antares::cursor, &Antares::Cursor::deploy, ext::optionalText>("Cursor.Deploy",
                                                                               "cursor.deploy"),
    nestedField<&Antares::cursor, &Antares::Cursor::noDeploy, ext::optionalText>("Cursor.NoDeploy",
                                                                                 "cursor.noDeploy"),
    nestedField<&Antares::cursor, &Antares::Cursor::enter, ext::optionalText>("Cursor.Enter", "cursor.enter"),
    nestedField<&Antares::cursor, &Antares::Cursor::noEnter, ext::optionalText>("Cursor.NoEnter",
                                                                                "cursor.noEnter"),
    nestedField<&Antares::cursor, &Antares::Cursor::move, ext::optionalText>("Cursor.Move", "cursor.move"),
    nestedField<&Antares::cursor, &Antares::Cursor::noMove, ext::optionalText>("Cursor.NoMove",
                                                                               "cursor.noMove"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::speed, ext::optionalNumber>("BuildTime.Speed",
                                                                                      "buildTime.speed"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::cost, roundedNumber>("BuildTime.Cost",
                                                                               "buildTime.cost"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::lowPowerPenalty, ext::optionalNumber>(
        "BuildTime.LowPowerPenalty", "buildTime.lowPowerPenalty"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::minLowPower, ext::optionalNumber>(
        "BuildTime.MinLowPower", "buildTime.minLowPower"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::maxLowPower, ext::optionalNumber>(
        "BuildTime.MaxLowPower", "buildTime.maxLowPower"),
    nestedField<&Antares::buildTime, &Antares::BuildTime::multipleFactory, ext::optionalNumber>(
        "BuildTime.MultipleFactory", "buildTime.multipleFactory"),
    nestedField<&Antares::convert, &Antares::Convert::deploy, ext::optionalText>("Convert.Deploy",
                                                                                 "convert.deploy"),
    nestedField<&Antares::convert, &Antares::Convert::water, ext::optionalText>("Convert.Water",
                                                                                "convert.water"),
    nestedField<&Antares::convert, &Antares::Convert::land, ext::optionalText>("Convert.Land",
                                                                               "convert.land"),
    nestedField<&Antares::convert, &Antares::Convert::script, ext::optionalText>("Convert.Script",
                                                                                 "convert.script"),
    nestedField<&Antares::harvester, &Antares::Harvester::longScan, ext::optionalNumber>(
        "Harvester.LongScan", "harvester.longScan"),
    nestedField<&Antares::harvester, &Antares::Harvester::shortScan, ext::optionalNumber>(
        "Harvester.ShortScan", "harvester.shortScan"),
    nestedField<&Antares::harvester, &Antares::Harvester::tooFarDistance, ext::optionalNumber>(
        "Harvester.TooFarDistance", "harvester.tooFarDistance"),
    field<&Antares::deployDir, deployDirection>("DeployDir", "deployDir"),
    field<&Antares::fakeOf, ext::optionalText>("FakeOf", "fakeOf"),
    field<&Antares::radialIndicatorRadius, ext::optionalNumber>("RadialIndicatorRadius",
                                                                "radialIndicatorRadius"),
    field<&Antares::gapRadiusInCells, ext::optionalNumber>("GapRadiusInCells", "gapRadiusInCells"),
    field<&Antares::superGapRadiusInCells, ext::optionalNumber>("SuperGapRadiusInCells",
                                                                "superGapRadiusInCells"),
};

// Truncated; -1 kept, other negative values read as 0.
int64_t prismCount(const IniSection& s, std::string_view key, int64_t current) {
  std::optional<double> value = extensionNumber(s, key);
  if (!value) return current;
  int64_t count = truncateToInteger(*value);
  // The limit is tested after truncation, so -1.5 becomes -1 and is kept, while -2 becomes 0.
  return count < -1 ? 0 : count;
}

// Mode, targets and the two support weapons are missing here because their defaults depend on the
// section or on each other. readPrismForwarding() sets them, and prismForwardingJson() writes
// them, next to this table.
const FieldTable<PrismForwarding> kPrismFields{
    field<&PrismForwarding::maxFeeds, prismCount>("PrismForwarding.MaxFeeds", "maxFeeds"),
    field<&PrismForwarding::maxChainLength, prismCount>("PrismForwarding.MaxChainLength", "maxChainLength"),
    field<&PrismForwarding::maxNetworkSize, prismCount>("PrismForwarding.MaxNetworkSize", "maxNetworkSize"),
    field<&PrismForwarding::supportModifier, ext::number>("PrismForwarding.SupportModifier",
                                                          "supportModifier"),
    field<&PrismForwarding::damageAdd, ext::number>("PrismForwarding.DamageAdd", "damageAdd"),
    field<&PrismForwarding::myHeight, ext::number>("PrismForwarding.MyHeight", "myHeight"),
    field<&PrismForwarding::toAllies, ext::boolean>("PrismForwarding.ToAllies", "toAllies"),
    field<&PrismForwarding::breakSupport, ext::boolean>("PrismForwarding.BreakSupport", "breakSupport"),
    field<&PrismForwarding::chargeDelay, ext::number>("PrismForwarding.ChargeDelay", "chargeDelay"),
    field<&PrismForwarding::intensity, ext::number>("PrismForwarding.Intensity", "intensity"),
};

std::optional<std::string> prismMode(const IniSection& section) {
  std::optional<std::string> value = extensionText(section, "PrismForwarding");
  if (!value) return std::nullopt;
  std::string lower = text::toLowerAscii(*value);
  // Both spellings are reduced to one word, so that later code has four modes to compare with:
  // yes, no, forward and attack.
  if (lower == "yes" || lower == "true") return "yes";
  if (lower == "no" || lower == "false") return "no";
  if (lower == "forward" || lower == "attack") return lower;
  // An unknown word counts like a missing key, which lets the caller keep the mode it chose by
  // default.
  return std::nullopt;
}

bool hasIndexedKey(const IniSection& section, std::string_view prefix) {
  for (const auto& [key, value] : section.entries()) {
    // Any number after the prefix is enough here, even one below 1 that readAresTechno() does not
    // store. groupsOfPrefixedKey() makes the same test, so the two agree on when the group is
    // present.
    if (numberAfterPrefix(key, prefix)) return true;
  }
  return false;
}

// The numbered WeaponTurretIndex and WeaponUIName keys cannot be listed as fixed names;
// readAresTechno() collects them in its own pass over the section.
const FieldTable<AresTechno> kAresTechnoFields{
    field<&AresTechno::parachuteAnim, ext::optionalText>("Parachute.Anim", "parachuteAnim"),
    nestedField<&AresTechno::ifv, &AresTechno::Ifv::ifvMode, ext::integer>("IFVMode", "ifv.ifvMode"),
    nestedField<&AresTechno::ifv, &AresTechno::Ifv::voiceIfvRepair, ext::text>("VoiceIFVRepair",
                                                                               "ifv.voiceIfvRepair"),
    nestedField<&AresTechno::poweredBy, &AresTechno::PoweredBy::providers, ext::list>("PoweredBy",
                                                                                      "poweredBy.providers"),
    nestedField<&AresTechno::manualControl, &AresTechno::ManualControl::noManualFire, ext::boolean>(
        "NoManualFire", "manualControl.noManualFire"),
    nestedField<&AresTechno::manualControl, &AresTechno::ManualControl::noSelfGuardArea, ext::boolean>(
        "NoSelfGuardArea", "manualControl.noSelfGuardArea"),
};

double unitInterval(const IniSection& s, std::string_view key, double current) {
  // The clamp covers the current value as well as a given one: 1.5 becomes 1 and -0.2 becomes 0.
  return clampNumber(extensionNumber(s, key, current), 0, 1);
}

double nonNegativeOrOne(const IniSection& s, std::string_view key, double current) {
  double value = extensionNumber(s, key, current);
  // A negative multiplier falls back to 1, which leaves the damage unchanged, and not to 0, which
  // would cancel it. A given 0 is kept.
  return value < 0 ? 1 : value;
}

// The two rubble members are absent because each is built from a family of keys by readRubble()
// and exists only when such a key is present.
const FieldTable<AresUrbanCombat> kUrbanCombatFields{
    field<&AresUrbanCombat::passThrough, unitInterval>("UC.PassThrough", "passThrough"),
    field<&AresUrbanCombat::fatalRate, unitInterval>("UC.FatalRate", "fatalRate"),
    field<&AresUrbanCombat::damageMultiplier, nonNegativeOrOne>("UC.DamageMultiplier", "damageMultiplier"),
    field<&AresUrbanCombat::bunkerRaidable, ext::boolean>("Bunker.Raidable", "bunkerRaidable"),
    field<&AresUrbanCombat::isTrench, ext::text>("IsTrench", "isTrench"),
    field<&AresUrbanCombat::canBeOccupiedBy, ext::distinctList>("CanBeOccupiedBy", "canBeOccupiedBy"),
};

// The base key, or any key starting with the base key and a dot.
bool hasRubbleKeys(const IniSection& section, std::string_view base) {
  // The added dot keeps out keys that merely begin with the same letters, such as a longer word
  // after the base name.
  return section.has(base) || hasKeyWithPrefix(section, std::string(base) + ".");
}

AresRubble readRubble(const IniSection& section, const std::string& base, int64_t defaultStrength) {
  AresRubble rubble;
  // The target can be empty, since one of the dotted keys alone is enough for the rubble to be
  // read.
  rubble.target = extensionText(section, base).value_or("");
  rubble.remove = extensionBool(section, base + ".Remove", false);
  std::string owner = text::toLowerAscii(extensionText(section, base + ".Owner").value_or("default"));
  // Only these three owners are accepted; anything else, including a misspelt word, becomes
  // "default".
  rubble.owner = owner == "civilian" || owner == "special" || owner == "neutral" ? owner : "default";
  // The fallback strength comes from the caller: 0 for destroyed rubble and -1 for intact rubble.
  rubble.strength = extensionInteger(section, base + ".Strength", defaultStrength);
  rubble.animation = extensionText(section, base + ".Anim").value_or("");
  return rubble;
}

// Booleans of the attach-effect group also accept y, t, n and f; a list
// value counts only when it holds exactly one non-empty element.
std::optional<std::string> attachText(const IniSection& s, std::string_view key) {
  const IniValue* value = s.get(key);
  if (!value) return std::nullopt;
  // A plain value counts even when it is empty, so here an empty text is not the same as a missing
  // key.
  if (const auto* plain = std::get_if<std::string>(value)) return std::string(text::trim(*plain));
  std::optional<std::string> single;
  for (const std::string& element : std::get<IniList>(*value)) {
    if (text::trim(element).empty()) continue;
    // A second non-empty element makes the value ambiguous, so the key is treated as missing: "a,"
    // gives a, but "a,b" gives nothing.
    if (single) return std::nullopt;
    single = std::string(text::trim(element));
  }
  return single;
}

bool attachBoolean(const IniSection& s, std::string_view key, bool current) {
  std::optional<std::string> value = attachText(s, key);
  if (!value) return current;
  std::string lower = text::toLowerAscii(*value);
  // The one-letter forms are settled first; every other word goes to the common parser, and one it
  // cannot read keeps the current value.
  if (lower == "y" || lower == "t") return true;
  if (lower == "n" || lower == "f") return false;
  return parseExtensionBool(lower).value_or(current);
}

double attachNumber(const IniSection& s, std::string_view key, double current) {
  std::optional<std::string> value = attachText(s, key);
  // Missing text and text that is not a number both end in the current value, so a bad entry
  // cannot replace a default.
  return value ? parseExtensionNumber(*value).value_or(current) : current;
}

int64_t attachInteger(const IniSection& s, std::string_view key, int64_t current) {
  std::optional<std::string> value = attachText(s, key);
  return value ? parseExtensionInteger(*value).value_or(current) : current;
}

std::string attachString(const IniSection& s, std::string_view key, const std::string& current) {
  // No parsing takes place, so an empty plain value does replace the current text, unlike in the
  // number and boolean readers above.
  return attachText(s, key).value_or(current);
}

// These entries use the attach readers rather than the common ones, so that the rules for
// one-letter booleans and one-element lists hold for the whole group. The raw texts are kept
// separately in extensionEntries.
const FieldTable<AresAttachEffect> kAttachEffectFields{
    field<&AresAttachEffect::animation, attachString>("AttachEffect.Animation", "animation"),
    field<&AresAttachEffect::duration, attachInteger>("AttachEffect.Duration", "duration"),
    field<&AresAttachEffect::speedMultiplier, attachNumber>("AttachEffect.SpeedMultiplier",
                                                            "speedMultiplier"),
    field<&AresAttachEffect::armorMultiplier, attachNumber>("AttachEffect.ArmorMultiplier",
                                                            "armorMultiplier"),
    field<&AresAttachEffect::firepowerMultiplier, attachNumber>("AttachEffect.FirepowerMultiplier",
                                                                "firepowerMultiplier"),
    field<&AresAttachEffect::rofMultiplier, attachNumber>("AttachEffect.ROFMultiplier", "rofMultiplier"),
    field<&AresAttachEffect::cloakable, attachBoolean>("AttachEffect.Cloakable", "cloakable"),
    field<&AresAttachEffect::forceDecloak, attachBoolean>("AttachEffect.ForceDecloak", "forceDecloak"),
    field<&AresAttachEffect::discardOnEntry, attachBoolean>("AttachEffect.DiscardOnEntry", "discardOnEntry"),
    field<&AresAttachEffect::penetratesIronCurtain, attachBoolean>("AttachEffect.PenetratesIronCurtain",
                                                                   "penetratesIronCurtain"),
    field<&AresAttachEffect::delay, attachInteger>("AttachEffect.Delay", "delay"),
    field<&AresAttachEffect::initialDelay, attachInteger>("AttachEffect.InitialDelay", "initialDelay"),
    field<&AresAttachEffect::cumulative, attachBoolean>("AttachEffect.Cumulative", "cumulative"),
    field<&AresAttachEffect::animResetOnReapply, attachBoolean>("AttachEffect.AnimResetOnReapply",
                                                                "animResetOnReapply"),
    field<&AresAttachEffect::temporalHidesAnim, attachBoolean>("AttachEffect.TemporalHidesAnim",
                                                               "temporalHidesAnim"),
};

const FieldTable<AresChronoshift> kChronoshiftFields{
    field<&AresChronoshift::allow, ext::boolean>("Chronoshift.Allow", "allow"),
    field<&AresChronoshift::isVehicle, ext::boolean>("Chronoshift.IsVehicle", "isVehicle"),
    field<&AresChronoshift::crushable, ext::boolean>("Chronoshift.Crushable", "crushable"),
};

std::optional<double> flooredAtLeastZero(const IniSection& s, std::string_view key,
                                         const std::optional<double>& current) {
  std::optional<double> value = extensionNumber(s, key);
  // Rounds down before limiting: 2.7 becomes 2, and -3 becomes 0.
  return value ? std::optional<double>(std::max(0.0, std::floor(*value))) : current;
}
std::optional<double> atLeastZero(const IniSection& s, std::string_view key,
                                  const std::optional<double>& current) {
  std::optional<double> value = extensionNumber(s, key);
  // Same lower limit as above, but fractions are kept, as rates and lengths need not be whole.
  return value ? std::optional<double>(std::max(0.0, *value)) : current;
}
std::optional<double> floored(const IniSection& s, std::string_view key,
                              const std::optional<double>& current) {
  std::optional<double> value = extensionNumber(s, key);
  // There is no lower limit, so negative damage stays possible. Rounding goes downwards and not
  // towards zero: -2.5 becomes -3.
  return value ? std::optional<double>(std::floor(*value)) : current;
}
// A name whose "none" means no animation; absent keeps the default.
std::optional<std::string> animationOrNone(const IniSection& s, std::string_view key,
                                           const std::optional<std::string>& current) {
  std::optional<std::string> value = extensionText(s, key);
  // There are three outcomes: a missing or empty value keeps the default, "none" in any case
  // clears it, and another text replaces it.
  if (!value || value->empty()) return current;
  if (text::equalsIgnoreCase(*value, "none")) return std::nullopt;
  return value;
}
double trailerSeparation(const IniSection& s, std::string_view key, double current) {
  // The limit holds for the current value too. 3.9 becomes 3, while 0.5 first becomes 0 and is
  // then raised to 1, so the separation is at least one.
  return std::max(1.0, std::floor(extensionNumber(s, key, current)));
}

// The reader chosen for each entry carries its range rule: frame counts are whole and not
// negative, rates and sizes are not negative, damage is whole but may be negative, and pitches are
// taken as given.
const FieldTable<AresCustomMissile> kCustomMissileFields{
    field<&AresCustomMissile::custom, ext::boolean>("Missile.Custom", "custom"),
    field<&AresCustomMissile::pauseFrames, flooredAtLeastZero>("Missile.PauseFrames", "pauseFrames"),
    field<&AresCustomMissile::tiltFrames, flooredAtLeastZero>("Missile.TiltFrames", "tiltFrames"),
    field<&AresCustomMissile::pitchInitial, ext::optionalNumber>("Missile.PitchInitial", "pitchInitial"),
    field<&AresCustomMissile::pitchFinal, ext::optionalNumber>("Missile.PitchFinal", "pitchFinal"),
    field<&AresCustomMissile::turnRate, atLeastZero>("Missile.TurnRate", "turnRate"),
    field<&AresCustomMissile::raiseRate, atLeastZero>("Missile.RaiseRate", "raiseRate"),
    field<&AresCustomMissile::acceleration, atLeastZero>("Missile.Acceleration", "acceleration"),
    field<&AresCustomMissile::altitude, atLeastZero>("Missile.Altitude", "altitude"),
    field<&AresCustomMissile::bodyLength, atLeastZero>("Missile.BodyLength", "bodyLength"),
    field<&AresCustomMissile::damage, floored>("Missile.Damage", "damage"),
    field<&AresCustomMissile::eliteDamage, floored>("Missile.EliteDamage", "eliteDamage"),
    field<&AresCustomMissile::lazyCurve, ext::boolean>("Missile.LazyCurve", "lazyCurve"),
    field<&AresCustomMissile::warhead, ext::optionalName>("Missile.Warhead", "warhead"),
    field<&AresCustomMissile::eliteWarhead, ext::optionalName>("Missile.EliteWarhead", "eliteWarhead"),
    field<&AresCustomMissile::weapon, ext::optionalName>("Missile.Weapon", "weapon"),
    field<&AresCustomMissile::eliteWeapon, ext::optionalName>("Missile.EliteWeapon", "eliteWeapon"),
    field<&AresCustomMissile::takeOffAnim, animationOrNone>("Missile.TakeOffAnim", "takeOffAnim"),
    field<&AresCustomMissile::trailerAnim, animationOrNone>("Missile.TrailerAnim", "trailerAnim"),
    field<&AresCustomMissile::trailerSeparation, trailerSeparation>("Missile.TrailerSeparation",
                                                                    "trailerSeparation"),
};

// The three rank values must stay in this table so that their keys switch the group on and they
// appear in the JSON. Their final values are set by readBounty(), which lets them fall back to
// Bounty.Value.
const FieldTable<AresBounty> kBountyFields{
    field<&AresBounty::enabled, ext::boolean>("Bounty", "enabled"),
    field<&AresBounty::display, ext::optionalBool>("Bounty.Display", "display"),
    field<&AresBounty::value, ext::number>("Bounty.Value", "value"),
    field<&AresBounty::rookieValue, ext::number>("Bounty.RookieValue", "rookieValue"),
    field<&AresBounty::veteranValue, ext::number>("Bounty.VeteranValue", "veteranValue"),
    field<&AresBounty::eliteValue, ext::number>("Bounty.EliteValue", "eliteValue"),
};

double fixedPoint(const IniSection& s, std::string_view key, double current) {
  // The conversion is applied to the default as well, so a modifier that was not given has the
  // same precision as one that was.
  return ini::toFixedPrecision(extensionNumber(s, key, current));
}

const FieldTable<AresVeterancy> kVeterancyFields{
    field<&AresVeterancy::fromPassengers, ext::boolOrNumber>("Experience.FromPassengers", "fromPassengers"),
    field<&AresVeterancy::fromAirstrike, ext::boolOrNumber>("Experience.FromAirstrike", "fromAirstrike"),
    field<&AresVeterancy::promotePassengers, ext::boolean>("Experience.PromotePassengers",
                                                           "promotePassengers"),
    field<&AresVeterancy::passengerModifier, fixedPoint>("Experience.PassengerModifier", "passengerModifier"),
    field<&AresVeterancy::airstrikeModifier, fixedPoint>("Experience.AirstrikeModifier", "airstrikeModifier"),
    field<&AresVeterancy::spawnOwnerModifier, fixedPoint>("Experience.SpawnOwnerModifier",
                                                          "spawnOwnerModifier"),
    field<&AresVeterancy::spawnModifier, fixedPoint>("Experience.SpawnModifier", "spawnModifier"),
    field<&AresVeterancy::mindControlSelfModifier, fixedPoint>("Experience.MindControlSelfModifier",
                                                               "mindControlSelfModifier"),
    field<&AresVeterancy::mindControlVictimModifier, fixedPoint>("Experience.MindControlVictimModifier",
                                                                 "mindControlVictimModifier"),
};

// Insignia.ShowEnemy is left out on purpose of the table's group test: on its own it does not
// create the group. readInsignia() reads it once another insignia key has been found.
const FieldTable<AresInsignia> kInsigniaFields{
    field<&AresInsignia::rookie, ext::text>("Insignia.Rookie", "rookie"),
    field<&AresInsignia::veteran, ext::text>("Insignia.Veteran", "veteran"),
    field<&AresInsignia::elite, ext::text>("Insignia.Elite", "elite"),
    field<&AresInsignia::rookieFrame, ext::integer>("InsigniaFrame.Rookie", "rookieFrame"),
    field<&AresInsignia::veteranFrame, ext::integer>("InsigniaFrame.Veteran", "veteranFrame"),
    field<&AresInsignia::eliteFrame, ext::integer>("InsigniaFrame.Elite", "eliteFrame"),
};

const FieldTable<AresChronoPrisonTechno> kChronoPrisonFields{
    field<&AresChronoPrisonTechno::passengerTurret, ext::boolean>("PassengerTurret", "passengerTurret"),
    field<&AresChronoPrisonTechno::immuneToAbduction, ext::boolean>("ImmuneToAbduction", "immuneToAbduction"),
};

// Every switch-on key with the groups it switches on.
const CaseInsensitiveMap<uint32_t>& groupKeys() {
  // Built on the first call and then shared, since the tables do not change while the program
  // runs.
  static const CaseInsensitiveMap<uint32_t> keys = [] {
    CaseInsensitiveMap<uint32_t> map;
    auto add = [&](const std::vector<std::string_view>& names, uint32_t group) {
      // The group bits are combined, not assigned, so a key named by more than one table switches
      // on all of its groups.
      for (std::string_view name : names) map[std::string(name)] |= group;
    };
    // Taking the names from the tables means that a field added to one of them becomes a switch-on
    // key without a change here. Attach effects and custom missiles are missing from this list
    // because groupsOfPrefixedKey() recognises them by prefix.
    add(kSpotlightFields.keys(), kSpotlightGroup);
    add(kPassengerFields.keys(), kPassengerGroup);
    // This key is read outside the passenger table, so it has to be added by hand.
    add({"InitialPayload.Nums"}, kPassengerGroup);
    add(kAntaresFields.keys(), kAntaresGroup);
    add(kAresTechnoFields.keys(), kAresTechnoGroup);
    add(kUrbanCombatFields.keys(), kUrbanCombatGroup);
    add(kChronoshiftFields.keys(), kChronoshiftGroup);
    add(kBountyFields.keys(), kBountyGroup);
    add(kVeterancyFields.keys(), kVeterancyGroup);
    add(kInsigniaFields.keys(), kInsigniaGroup);
    add(kChronoPrisonFields.keys(), kChronoPrisonGroup);
    // The last three groups have their keys supplied by functions and not by tables of this
    // namespace.
    add(unitGroupKeys(), kUnitGroup);
    add(selfHealGrantKeys(), kSelfHealGrantGroup);
    add(damageParticleKeys(), kDamageParticlesGroup);
    return map;
  }();
  return keys;
}

// The groups switched on by a key family rather than by fixed keys.
uint32_t groupsOfPrefixedKey(std::string_view key) {
  // The families do not overlap, so the first match can return at once.
  if (text::startsWithIgnoreCase(key, "AttachEffect.")) return kAttachEffectGroup;
  if (text::startsWithIgnoreCase(key, "Missile.")) return kCustomMissileGroup;
  // Tests the bare prefix without a dot, which is wider than hasRubbleKeys(). The group bit is
  // therefore a hint, and readUrbanCombat() makes the final decision.
  if (text::startsWithIgnoreCase(key, "Rubble.Destroyed") ||
      text::startsWithIgnoreCase(key, "Rubble.Intact")) {
    return kUrbanCombatGroup;
  }
  if (numberAfterPrefix(key, "WeaponTurretIndex") || numberAfterPrefix(key, "WeaponUIName"))
    return kAresTechnoGroup;
  return 0;
}

}  // namespace

// Collects the group bits in one pass over the keys, so a caller can see which readers are worth
// running. Values are not examined: a set bit says that a key is there, and the matching reader
// may still return nothing, for example when every attach-effect value is an ambiguous list.
uint32_t presentExtensionGroups(const IniSection& section) {
  const CaseInsensitiveMap<uint32_t>& keys = groupKeys();
  uint32_t groups = 0;
  for (const auto& [key, value] : section.entries()) {
    if (const uint32_t* found = keys.find(key)) groups |= *found;
    // Added to the table result and not used in its place, because a key can be in the map and
    // belong to a family too.
    groups |= groupsOfPrefixedKey(key);
  }
  return groups;
}

double forRank(const PerRank& values, int rank) {
  // Ranks outside the range take the nearest end: -1 reads entry 0 and 5 reads entry 2. The clamp
  // also has to come before the cast, since a negative rank would turn into a huge index.
  return values[static_cast<size_t>(std::clamp(rank, 0, 2))];
}

double AresBounty::valueForRank(int rank) const {
  // Ranks below 1 count as rookie and ranks above 2 as elite, the same limits that forRank()
  // applies.
  return rank >= 2 ? eliteValue : (rank == 1 ? veteranValue : rookieValue);
}

std::optional<AresSpotlight> readSpotlight(const IniSection& section) {
  std::optional<AresSpotlight> spotlight = kSpotlightFields.readGroup(section);
  // An empty result means that the section holds no spotlight group, so there is nothing to
  // correct.
  if (!spotlight) return spotlight;
  spotlight->startHeight = std::max(0.0, spotlight->startHeight);
  std::string attached = text::toLowerAscii(spotlight->attachedTo);
  // The comparison uses the lower-case text, and that form is stored below, so users of the field
  // can compare with "body" and "turret" directly.
  if (attached != "body" && attached != "turret") {
    log::warn("Rules", "Invalid Spotlight.AttachedTo on {}; using body.", section.name());
    attached = "body";
  }
  spotlight->attachedTo = attached;
  return spotlight;
}

std::optional<PassengerExtension> readPassengerExtension(const IniSection& section) {
  PassengerExtension passengers;
  // The table read must stay on the left of the "or". It fills the fields as well as reporting
  // whether any key was found, and with the sides swapped a section with InitialPayload.Nums would
  // skip it.
  bool any = kPassengerFields.read(section, passengers) || section.has("InitialPayload.Nums");
  if (!any) return std::nullopt;
  // Needs the payload types read above. Without types the counts are empty, even if
  // InitialPayload.Nums was given.
  passengers.initialPayloadCounts = payloadCounts(section, passengers.initialPayloadTypes.size());
  return passengers;
}

std::optional<AresAntaresType> readAntaresType(const IniSection& section) {
  return kAntaresFields.readGroup(section);
}

PrismForwarding readPrismForwarding(const IniSection& section, ObjectType type, const GeneralRules& general) {
  PrismForwarding prism;
  bool isPrismType =
      type == ObjectType::Building && text::equalsIgnoreCase(section.name(), general.prism.type);
  // The building named as the prism type in the general rules forwards by default; everything else
  // starts with "no".
  prism.mode = isPrismType ? "yes" : "no";
  // Only buildings may change the mode by key, so for other object types it stays "no" whatever
  // the section says.
  if (type == ObjectType::Building) {
    if (std::optional<std::string> mode = prismMode(section)) prism.mode = *mode;
  }
  prism.targets = extensionList(section, "PrismForwarding.Targets", true);
  // Without a target list the type forwards to its own kind.
  if (prism.targets.empty()) prism.targets = {section.name()};
  prism.supportWeapon = extensionName(section, "PrismForwarding.SupportWeapon", true).value_or("");
  prism.eliteSupportWeapon =
      extensionName(section, "PrismForwarding.EliteSupportWeapon", true).value_or(prism.supportWeapon);
  // These defaults from the general rules must be set before the table is read, because the table
  // readers keep the current value when a key is missing. One general limit, supportMax, serves
  // both maxFeeds and maxNetworkSize; maxChainLength keeps the default of its struct.
  prism.maxFeeds = truncateToInteger(general.prism.supportMax);
  prism.maxNetworkSize = truncateToInteger(general.prism.supportMax);
  prism.supportModifier = general.prism.supportModifier;
  prism.myHeight = general.prism.supportHeight;
  kPrismFields.read(section, prism);
  // Done after the table read so that the limit covers a given value as well as the default: a
  // delay of 0 becomes 1.
  prism.chargeDelay = std::max(1.0, prism.chargeDelay);
  return prism;
}

std::optional<AresTechno> readAresTechno(const IniSection& section) {
  bool indexed = hasIndexedKey(section, "WeaponTurretIndex") || hasIndexedKey(section, "WeaponUIName");
  AresTechno ares;
  // The read comes first in the condition because it must run in every case; the numbered keys
  // only decide whether a section without fixed keys still counts.
  if (!kAresTechnoFields.read(section, ares) && !indexed) return std::nullopt;
  for (const auto& [key, value] : section.entries()) {
    // The number in the key becomes the map key, so gaps are allowed and weapons are counted from
    // 1. WeaponTurretIndex3=-5 stores -1 under 3, since all negative indexes are reduced to -1.
    if (std::optional<int64_t> n = numberAfterPrefix(key, "WeaponTurretIndex"); n && *n >= 1) {
      int64_t index = extensionInteger(section, key, 0);
      ares.ifv.weaponTurretIndexes[*n] = index < 0 ? -1 : index;
    } else if (std::optional<int64_t> m = numberAfterPrefix(key, "WeaponUIName"); m && *m >= 1) {
      // A key without usable text still gets an entry, holding an empty name.
      ares.ifv.weaponUiNames[*m] = extensionText(section, key).value_or("");
    }
  }
  return ares;
}

std::optional<AresUrbanCombat> readUrbanCombat(const IniSection& section) {
  // Both families are looked up before the table is read, since either one is enough to create the
  // group without any fixed key.
  bool destroyed = hasRubbleKeys(section, "Rubble.Destroyed");
  bool intact = hasRubbleKeys(section, "Rubble.Intact");
  AresUrbanCombat urban;
  // As in readAresTechno(), the read stands first so that the fields are filled even when rubble
  // keys alone would decide the matter.
  if (!kUrbanCombatFields.read(section, urban) && !destroyed && !intact) return std::nullopt;
  // A rubble member is set only when its own keys exist, so an empty member means that nothing was
  // said about that state.
  if (destroyed) urban.rubbleDestroyed = readRubble(section, "Rubble.Destroyed", 0);
  if (intact) urban.rubbleIntact = readRubble(section, "Rubble.Intact", -1);
  return urban;
}

std::optional<AresAttachEffect> readAttachEffect(const IniSection& section) {
  AresAttachEffect effect;
  for (const auto& [key, value] : section.entries()) {
    if (!text::startsWithIgnoreCase(key, "AttachEffect.")) continue;
    // Keeps each usable entry with its key as written, including keys the table does not know. A
    // value that attachText() rejects is left out.
    if (std::optional<std::string> entry = attachText(section, key))
      effect.extensionEntries.emplace_back(key, std::move(*entry));
  }
  // The group depends on usable entries and not on keys alone, so a section whose only
  // attach-effect value is a two-element list yields nothing.
  if (effect.extensionEntries.empty()) return std::nullopt;
  // The result of the read is not needed, because the entries above have already decided that the
  // group exists.
  kAttachEffectFields.read(section, effect);
  return effect;
}

std::optional<AresChronoshift> readChronoshift(const IniSection& section) {
  return kChronoshiftFields.readGroup(section);
}

std::optional<AresCustomMissile> readCustomMissile(const IniSection& section) {
  // Any key of the family creates the group, even one the table does not know; the fields then
  // keep their defaults.
  if (!hasKeyWithPrefix(section, "Missile.")) return std::nullopt;
  AresCustomMissile missile;
  kCustomMissileFields.read(section, missile);
  return missile;
}

std::optional<AresBounty> readBounty(const IniSection& section) {
  std::optional<AresBounty> bounty = kBountyFields.readGroup(section);
  if (!bounty) return bounty;
  double value = bounty->value;
  // The table read let missing rank values fall back to the defaults of the struct, so they are
  // read again with Bounty.Value as the fallback. With Bounty.Value=50 and Bounty.EliteValue=200
  // the result is rookie 50, veteran 50 and elite 200.
  bounty->rookieValue = extensionNumber(section, "Bounty.RookieValue", value);
  bounty->veteranValue = extensionNumber(section, "Bounty.VeteranValue", value);
  bounty->eliteValue = extensionNumber(section, "Bounty.EliteValue", value);
  return bounty;
}

std::optional<AresVeterancy> readVeterancy(const IniSection& section) {
  return kVeterancyFields.readGroup(section);
}

std::optional<AresInsignia> readInsignia(const IniSection& section, bool enemyInsignia) {
  AresInsignia insignia;
  // The value passed in is placed in the object that readGroup() starts from.
  insignia.showEnemy = enemyInsignia;
  std::optional<AresInsignia> group = kInsigniaFields.readGroup(section, insignia);
  // The section's own key wins over the value passed in, but it is looked at only when the group
  // exists.
  if (group) group->showEnemy = extensionBool(section, "Insignia.ShowEnemy", enemyInsignia);
  return group;
}

std::optional<AresChronoPrisonTechno> readChronoPrisonTechno(const IniSection& section) {
  return kChronoPrisonFields.readGroup(section);
}

double factoryPlantCost(double cost, double multiplier, double countryCostMultiplier) {
  // The multiplier sets how strongly the country's cost factor counts: 0 leaves the cost unchanged
  // and 1 applies the factor in full. For cost 1000, multiplier 0.5 and country factor 0.75 the
  // sum is 1 - 0.25 * 0.5 = 0.875, giving 875. The result is rounded down, and a large multiplier
  // cannot push it below 0.
  return std::max(0.0, std::floor(cost * (1 - (1 - countryCostMultiplier) * multiplier)));
}

nlohmann::json spotlightJson(const AresSpotlight& group) {
  return kSpotlightFields.dump(group);
}
nlohmann::json passengerExtensionJson(const PassengerExtension& group) {
  nlohmann::json out = kPassengerFields.dump(group);
  // The counts are worked out in payloadCounts() and are not a table field, so they have to be
  // added here to appear in the output.
  out["initialPayloadCounts"] = group.initialPayloadCounts;
  return out;
}
nlohmann::json antaresTypeJson(const AresAntaresType& group) {
  return kAntaresFields.dump(group);
}
nlohmann::json prismForwardingJson(const PrismForwarding& group) {
  nlohmann::json out = kPrismFields.dump(group);
  // These four members are read outside kPrismFields, so a new member handled that way needs its
  // own line here as well.
  out["mode"] = group.mode;
  out["targets"] = group.targets;
  out["supportWeapon"] = group.supportWeapon;
  out["eliteSupportWeapon"] = group.eliteSupportWeapon;
  return out;
}
nlohmann::json aresTechnoJson(const AresTechno& group) {
  nlohmann::json out = kAresTechnoFields.dump(group);
  // The numbered maps go into the same "ifv" object as the dotted table names, so they must be
  // written after the dump, which creates the output.
  out["ifv"]["weaponTurretIndexes"] = group.ifv.weaponTurretIndexes;
  out["ifv"]["weaponUiNames"] = group.ifv.weaponUiNames;
  // The relation has no key in the table; it is written from the struct as it stands.
  out["poweredBy"]["relation"] = group.poweredBy.relation;
  return out;
}
nlohmann::json urbanCombatJson(const AresUrbanCombat& group) {
  nlohmann::json out = kUrbanCombatFields.dump(group);
  // A missing rubble is written as null instead of being left out, so both names appear in every
  // urban combat object.
  auto rubble = [](const std::optional<AresRubble>& r) -> nlohmann::json {
    if (!r) return nullptr;
    return {{"target", r->target},
            {"remove", r->remove},
            {"owner", r->owner},
            {"strength", r->strength},
            {"animation", r->animation}};
  };
  out["rubbleDestroyed"] = rubble(group.rubbleDestroyed);
  out["rubbleIntact"] = rubble(group.rubbleIntact);
  return out;
}
nlohmann::json attachEffectJson(const AresAttachEffect& group) {
  nlohmann::json out = kAttachEffectFields.dump(group);
  // Puts the raw texts next to the parsed fields, which keeps entries visible that the table has
  // no field for.
  out["extensionEntries"] = group.extensionEntries;
  return out;
}
nlohmann::json chronoshiftJson(const AresChronoshift& group) {
  return kChronoshiftFields.dump(group);
}
nlohmann::json customMissileJson(const AresCustomMissile& group) {
  return kCustomMissileFields.dump(group);
}
nlohmann::json bountyJson(const AresBounty& group) {
  return kBountyFields.dump(group);
}
nlohmann::json veterancyJson(const AresVeterancy& group) {
  return kVeterancyFields.dump(group);
}
nlohmann::json insigniaJson(const AresInsignia& group) {
  nlohmann::json out = kInsigniaFields.dump(group);
  // Written by hand because the flag is not in the table; it holds the final choice between the
  // section's key and the general setting.
  out["showEnemy"] = group.showEnemy;
  return out;
}
nlohmann::json chronoPrisonTechnoJson(const AresChronoPrisonTechno& group) {
  return kChronoPrisonFields.dump(group);
}

}  // namespace veldrun::rules
