// The extension groups of buildings: spy effects, the building options with
// academy and degrade, and the self-heal grant; and the damage-particle keys.
#include <algorithm>

#include "common/text.h"
#include "engine/rules/ares/techno_groups.h"
#include "engine/rules/field_table.h"
#include "engine/rules/global/general_rules.h"
#include "engine/rules/objects/techno_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace ext = convert::extension;

namespace {

// A missing, unreadable or negative value gives 0. The last parameter, the field's current value,
// is ignored, so a default set in the struct doesn't survive a read.
int64_t nonNegativeInteger(const IniSection& s, std::string_view key, int64_t) {
  std::optional<int64_t> value = extensionInteger(s, key);
  return value && *value >= 0 ? *value : 0;
}

// Passes 0 as the fallback and ignores the field's current value; the unnamed parameter is there
// only to fit the signature that the field table expects.
double fractionOrZero(const IniSection& s, std::string_view key, double) {
  return extensionFraction(s, key, 0);
}

// Each row ties a member to its INI key, to its name in the JSON and to the function that reads
// it. readSpyEffect and spyEffectJson both go through this table, so a new row is read and dumped
// at once. The stolen tech index is not here, because it fills two members from one key.
const FieldTable<SpyEffect> kSpyEffectFields{
    field<&SpyEffect::custom, ext::boolean>("SpyEffect.Custom", "custom"),
    field<&SpyEffect::resetRadar, ext::boolean>("SpyEffect.ResetRadar", "resetRadar"),
    field<&SpyEffect::revealRadar, ext::boolean>("SpyEffect.RevealRadar", "revealRadar"),
    field<&SpyEffect::resetSuperweapons, ext::boolean>("SpyEffect.ResetSuperweapons", "resetSuperweapons"),
    field<&SpyEffect::unitVeterancy, ext::boolean>("SpyEffect.UnitVeterancy", "unitVeterancy"),
    field<&SpyEffect::revealProduction, ext::boolean>("SpyEffect.RevealProduction", "revealProduction"),
    field<&SpyEffect::undoReverseEngineer, ext::boolean>("SpyEffect.UndoReverseEngineer",
                                                         "undoReverseEngineer"),
    field<&SpyEffect::powerOutageDuration, nonNegativeInteger>("SpyEffect.PowerOutageDuration",
                                                               "powerOutageDuration"),
    field<&SpyEffect::stolenMoneyAmount, nonNegativeInteger>("SpyEffect.StolenMoneyAmount",
                                                             "stolenMoneyAmount"),
    field<&SpyEffect::stolenMoneyPercentage, fractionOrZero>("SpyEffect.StolenMoneyPercentage",
                                                             "stolenMoneyPercentage"),
};

// Accepts 0 to 31 and otherwise keeps the current value, unlike nonNegativeInteger, which falls
// back to 0: 31 is taken, while 32 or -1 leaves the default in place.
int64_t dockFacing(const IniSection& s, std::string_view key, int64_t current) {
  std::optional<int64_t> value = extensionInteger(s, key);
  return value && *value >= 0 && *value <= 31 ? *value : current;
}

// Adapts extensionIntegerList to the reader signature of the table; the current list is ignored
// and not added to.
std::vector<int64_t> integerList(const IniSection& s, std::string_view key, const std::vector<int64_t>&) {
  return extensionIntegerList(s, key);
}

// Holds the keys that map to one member each. The unload cell, solid level, prerequisite override
// and degrade values need their own handling, so readAresBuilding reads them and aresBuildingJson
// writes them by hand; a change to one of those must be made in both. The nested rows reach
// through the academy member into its own fields.
const FieldTable<AresBuilding> kBuildingFields{
    field<&AresBuilding::dockUnloadFacing, dockFacing>("DockUnloadFacing", "dockUnloadFacing"),
    field<&AresBuilding::cloningFacility, ext::boolean>("CloningFacility", "cloningFacility"),
    field<&AresBuilding::factoryExplicitOnly, ext::boolean>("Factory.ExplicitOnly", "factoryExplicitOnly"),
    field<&AresBuilding::gateUpSound, ext::text>("GateUpSound", "gateUpSound"),
    field<&AresBuilding::gateDownSound, ext::text>("GateDownSound", "gateDownSound"),
    field<&AresBuilding::isPassable, ext::boolean>("IsPassable", "isPassable"),
    field<&AresBuilding::lostEvaEvent, ext::text>("LostEvaEvent", "lostEvaEvent"),
    field<&AresBuilding::messageCapture, ext::text>("Message.Capture", "messageCapture"),
    field<&AresBuilding::messageLost, ext::text>("Message.Lost", "messageLost"),
    field<&AresBuilding::fake, ext::text>("Fake", "fake"),
    field<&AresBuilding::produceCashDisplay, ext::boolean>("ProduceCashDisplay", "produceCashDisplay"),
    field<&AresBuilding::cursorSpy, ext::text>("Cursor.Spy", "cursorSpy"),
    field<&AresBuilding::tunnel, ext::boolean>("Tunnel", "tunnel"),
    field<&AresBuilding::aiBuildCounts, integerList>("AIBuildCounts", "aiBuildCounts"),
    field<&AresBuilding::aiExtraCounts, integerList>("AIExtraCounts", "aiExtraCounts"),
    field<&AresBuilding::immuneToSaboteurs, ext::optionalBool>("ImmuneToSaboteurs", "immuneToSaboteurs"),
    field<&AresBuilding::buildupTime, ext::optionalNumber>("BuildupTime", "buildupTime"),
    field<&AresBuilding::sellTime, ext::optionalNumber>("SellTime", "sellTime"),
    field<&AresBuilding::massSelectable, ext::optionalBool>("MassSelectable", "massSelectable"),
    field<&AresBuilding::unitSell, ext::optionalBool>("UnitSell", "unitSell"),
    field<&AresBuilding::engineerRepairable, ext::optionalBool>("EngineerRepairable", "engineerRepairable"),
    field<&AresBuilding::aiInnerBase, ext::optionalBool>("AIInnerBase", "aiInnerBase"),
    field<&AresBuilding::aiBaseNormal, ext::optionalBool>("AIBaseNormal", "aiBaseNormal"),
    field<&AresBuilding::isDesolatorRadDependant, ext::optionalBool>("IsDesolator.RadDependant",
                                                                     "isDesolatorRadDependant"),
    nestedField<&AresBuilding::academy, &AresAcademy::types, ext::distinctList>("Academy.Types",
                                                                                "academy.types"),
    nestedField<&AresBuilding::academy, &AresAcademy::ignore, ext::distinctList>("Academy.Ignore",
                                                                                 "academy.ignore"),
    nestedField<&AresBuilding::academy, &AresAcademy::infantry, ext::number>("Academy.InfantryVeterancy",
                                                                             "academy.infantry"),
    nestedField<&AresBuilding::academy, &AresAcademy::aircraft, ext::number>("Academy.AircraftVeterancy",
                                                                             "academy.aircraft"),
    nestedField<&AresBuilding::academy, &AresAcademy::vehicle, ext::number>("Academy.VehicleVeterancy",
                                                                            "academy.vehicle"),
    nestedField<&AresBuilding::academy, &AresAcademy::building, ext::number>("Academy.BuildingVeterancy",
                                                                             "academy.building"),
};

// "x,y" integers; 3,1 when the key is present but malformed.
std::optional<std::pair<int64_t, int64_t>> dockUnloadCell(const IniSection& section) {
  std::optional<std::string> value = extensionText(section, "DockUnloadCell");
  // A missing key stays distinct from a bad one, and aresBuildingJson writes it as null.
  if (!value) return std::nullopt;
  std::vector<std::string_view> parts = text::split(*value, ',');
  // Exactly two parts are needed: "5,2" gives 5,2, while "5", "5,x" and "5,2,1" all end at the
  // fallback 3,1.
  if (parts.size() == 2) {
    std::optional<int64_t> x = parseInteger(parts[0]);
    std::optional<int64_t> y = parseInteger(parts[1]);
    if (x && y) return std::pair{*x, *y};
  }
  return std::pair<int64_t, int64_t>{3, 1};
}

// Serves reading, dumping and the key list of selfHealGrantKeys. The rates read here are not
// final: effectiveSelfHealGrant replaces a rate whose key the building's section doesn't have.
const FieldTable<AresSelfHealGrant> kSelfHealGrantFields{
    field<&AresSelfHealGrant::infantryGainSelfHeal, ext::boolean>("InfantryGainSelfHeal",
                                                                  "infantryGainSelfHeal"),
    field<&AresSelfHealGrant::unitsGainSelfHeal, ext::boolean>("UnitsGainSelfHeal", "unitsGainSelfHeal"),
    field<&AresSelfHealGrant::infantrySelfHealRate, ext::number>("InfantrySelfHealRate",
                                                                 "infantrySelfHealRate"),
    field<&AresSelfHealGrant::unitsSelfHealRate, ext::number>("UnitsSelfHealRate", "unitsSelfHealRate"),
};

const FieldTable<AresDamageParticles> kDamageParticleFields{
    field<&AresDamageParticles::damageSparks, ext::optionalBool>("DamageSparks", "damageSparks"),
    field<&AresDamageParticles::damageSmokeParticleSystems, ext::list>("DamageSmokeParticleSystems",
                                                                       "damageSmokeParticleSystems"),
    field<&AresDamageParticles::damageSparksParticleSystems, ext::list>("DamageSparksParticleSystems",
                                                                        "damageSparksParticleSystems"),
};

}  // namespace

// Taken from the table that also reads the group, so the list can't drift from the keys that are
// really read.
std::vector<std::string_view> selfHealGrantKeys() {
  return kSelfHealGrantFields.keys();
}
std::vector<std::string_view> damageParticleKeys() {
  return kDamageParticleFields.keys();
}

// Combines a building's own degrade values with the general rules. Amount and percentage are
// settled separately, so a building can override one and inherit the other. When the rules switch
// degrading off, the default result is returned and the building's own values are not looked at.
EffectiveDegrade effectiveDegrade(const TechnoRules& building, const DegradeRules& rules) {
  EffectiveDegrade degrade;
  if (!rules.enabled) return degrade;
  const AresDegrade* own = building.aresBuilding ? &building.aresBuilding->degrade : nullptr;
  bool consumer = building.ini && building.ini->has("Power");
  double general = consumer ? rules.amountConsumer : rules.amountNormal;
  // The building's amount wins whenever it is set, even at 0. Only the general amount is truncated
  // to an integer, so 2.7 becomes 2.
  degrade.amount = own && own->amount ? *own->amount : truncateToInteger(general);
  // A building's own percentage counts even when it is 0, whereas a general percentage of 0 is
  // treated as not set and leaves the result's percentage at its default.
  if (own && own->percentage) {
    degrade.percentage = own->percentage;
  } else if (rules.percentage != 0) {
    degrade.percentage = rules.percentage;
  }
  return degrade;
}

// Merges the building's own grant with the lists of the general rules. Without extension data in
// the general rules, the building's grant is returned as it is, or a default one if it has none.
AresSelfHealGrant effectiveSelfHealGrant(const TechnoRules& building, const GeneralRules& general) {
  AresSelfHealGrant grant = building.aresSelfHealGrant.value_or(AresSelfHealGrant{});
  if (!general.aresGeneral) return grant;
  const AresGeneral::SelfHeal& lists = general.aresGeneral->selfHeal;
  // True when the list contains this building's name, whatever the case of its letters.
  auto names = [&](const std::vector<std::string>& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& name) { return text::equalsIgnoreCase(name, building.name); });
  };
  // The two sources are joined by "or", so a building on the general list gains the effect even if
  // its own section says no.
  grant.infantryGainSelfHeal = grant.infantryGainSelfHeal || names(lists.infantryGainSelfHeal);
  grant.unitsGainSelfHeal = grant.unitsGainSelfHeal || names(lists.unitsGainSelfHeal);
  // The general rate applies unless the building gives its own. Having a grant isn't enough: a
  // section with only InfantryGainSelfHeal has one, but its rate would be just a default, so the
  // key itself is checked.
  if (!building.aresSelfHealGrant || !building.ini->has("InfantrySelfHealRate")) {
    grant.infantrySelfHealRate = lists.infantrySelfHealRate;
  }
  // Checked apart from the infantry rate, so a building can set one rate and inherit the other.
  if (!building.aresSelfHealGrant || !building.ini->has("UnitsSelfHealRate")) {
    grant.unitsSelfHealRate = lists.unitsSelfHealRate;
  }
  return grant;
}

SpyEffect readSpyEffect(const IniSection& section) {
  SpyEffect effect;
  kSpyEffectFields.read(section, effect);
  std::optional<int64_t> index = extensionInteger(section, "SpyEffect.StolenTechIndex");
  // The flag is needed because 0 is a valid index and also the filler: "0" gives index 0 with the
  // flag set, while "32" or a missing key gives index 0 with the flag clear.
  effect.stolenTechIndexSet = index && *index >= 0 && *index <= 31;
  effect.stolenTechIndex = effect.stolenTechIndexSet ? *index : 0;
  return effect;
}

// Runs the table first and then the keys that it can't express. The order matters for the academy
// flag, which is worked out from values the table has just filled in.
AresBuilding readAresBuilding(const IniSection& section) {
  AresBuilding building;
  kBuildingFields.read(section, building);
  building.dockUnloadCell = dockUnloadCell(section);
  // A missing, unreadable or negative level leaves the default of the struct in place.
  if (std::optional<int64_t> level = extensionInteger(section, "SolidLevel"); level && *level >= 0) {
    building.solidLevel = *level;
  }
  // Assigned only when the key is present, so a section without it keeps the member's default.
  if (section.has("PrerequisiteOverride")) {
    building.prerequisiteOverride = extensionList(section, "PrerequisiteOverride", true);
  }
  AresAcademy& academy = building.academy;
  // Derived, not read: one positive veterancy value makes the building an academy, while a list in
  // Academy.Types or Academy.Ignore alone doesn't.
  academy.isAcademy =
      academy.infantry > 0 || academy.aircraft > 0 || academy.vehicle > 0 || academy.building > 0;
  // Both stay unset when their keys give no value, which is how effectiveDegrade knows to fall
  // back on the general rules.
  building.degrade.amount = extensionInteger(section, "Degrade.Amount");
  building.degrade.percentage = extensionNumber(section, "Degrade.Percentage");
  return building;
}

// The result is optional, so that effectiveSelfHealGrant can tell a building with a grant of its
// own from one without.
std::optional<AresSelfHealGrant> readSelfHealGrant(const IniSection& section) {
  return kSelfHealGrantFields.readGroup(section);
}

std::optional<AresDamageParticles> readDamageParticles(const IniSection& section) {
  return kDamageParticleFields.readGroup(section);
}

nlohmann::json spyEffectJson(const SpyEffect& group) {
  nlohmann::json out = kSpyEffectFields.dump(group);
  // Added by hand, as neither member has a row in the table. Both are written, since an index of 0
  // means nothing without the flag.
  out["stolenTechIndex"] = group.stolenTechIndex;
  out["stolenTechIndexSet"] = group.stolenTechIndexSet;
  return out;
}

nlohmann::json aresBuildingJson(const AresBuilding& group) {
  nlohmann::json out = kBuildingFields.dump(group);
  // Written as a two-element array, x first, or as null when the key was missing.
  out["dockUnloadCell"] =
      group.dockUnloadCell
          ? nlohmann::json::array({group.dockUnloadCell->first, group.dockUnloadCell->second})
          : nlohmann::json(nullptr);
  // From here on come the members that the table doesn't cover, in step with readAresBuilding.
  // isAcademy is included although no key sets it directly.
  out["solidLevel"] = group.solidLevel;
  out["prerequisiteOverride"] = fieldJson(group.prerequisiteOverride);
  out["academy"]["isAcademy"] = group.academy.isAcademy;
  out["degrade"] = {{"amount", fieldJson(group.degrade.amount)},
                    {"percentage", fieldJson(group.degrade.percentage)}};
  return out;
}

nlohmann::json selfHealGrantJson(const AresSelfHealGrant& group) {
  return kSelfHealGrantFields.dump(group);
}

// Uses the same table as readDamageParticles, so what is dumped is exactly the set of members that
// can be read.
nlohmann::json damageParticlesJson(const AresDamageParticles& group) {
  return kDamageParticleFields.dump(group);
}

}  // namespace veldrun::rules
