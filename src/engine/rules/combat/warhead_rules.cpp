/*
 * Builds a warhead record from one INI section and answers how it acts against an armour. The
 * constructor fills the plain fields through a table, then the ones whose default hangs on another
 * key, and last the per-armour multipliers and gates in readVerses, which looks armour names up in
 * the registry. Both armour maps are keyed by armour id, and canEngage reads them together to
 * decide whether a target may be fired on. The table that reads the fields also writes them out in
 * toJson, so the two stay in step.
 */
#include "engine/rules/combat/warhead_rules.h"

#include <array>
#include <cmath>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/combat/armor_registry.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// Converter for the whole-number fields. A missing key keeps the member's default, so empCap stays
// -1 unless the section sets it; a fraction is dropped, so 12.7 becomes 12.
int64_t truncated(const IniSection& s, std::string_view key, int64_t current) {
  return s.has(key) ? truncateToInteger(s.getNumber(key, static_cast<double>(current))) : current;
}

// Unset when empty, none or <none> (any case).
std::optional<std::string> animationName(const IniSection& s, std::string_view key) {
  std::string value(text::trim(s.getString(key)));
  if (value.empty() || text::equalsIgnoreCase(value, "none") || text::equalsIgnoreCase(value, "<none>")) {
    return std::nullopt;
  }
  return value;
}

// Each row ties a member and its converter to an INI key and a JSON name. Fields whose default
// depends on another field or key, such as affectsOwner and preImpactAnim, are left out and
// handled by hand in the constructor and in toJson.
const FieldTable<WarheadRules> kWarheadFields{
    field<&WarheadRules::affectsAllies, convert::boolean>("AffectsAllies", "affectsAllies"),
    field<&WarheadRules::affectsEnemies, convert::boolean>("AffectsEnemies", "affectsEnemies"),
    field<&WarheadRules::allowZeroDamage, convert::boolean>("AllowZeroDamage", "allowZeroDamage"),
    field<&WarheadRules::malicious, convert::boolean>("Malicious", "malicious"),
    field<&WarheadRules::preventScatter, convert::boolean>("PreventScatter", "preventScatter"),
    field<&WarheadRules::effectsRequireDamage, convert::boolean>("EffectsRequireDamage",
                                                                 "effectsRequireDamage"),
    field<&WarheadRules::effectsRequireVerses, convert::boolean>("EffectsRequireVerses",
                                                                 "effectsRequireVerses"),
    field<&WarheadRules::cellSpread, convert::number>("CellSpread", "cellSpread"),
    field<&WarheadRules::percentAtMax, convert::number>("PercentAtMax", "percentAtMax"),
    field<&WarheadRules::proneDamage, convert::fixed>("ProneDamage", "proneDamage"),
    field<&WarheadRules::animList, convert::list>("AnimList", "animList"),
    field<&WarheadRules::infDeath, convert::enumerationOrNumber<InfDeath>>("InfDeath", "infDeath"),
    field<&WarheadRules::airstrike, convert::boolean>("Airstrike", "airstrike"),
    field<&WarheadRules::psychedelic, convert::boolean>("Psychedelic", "psychedelic"),
    field<&WarheadRules::bombDisarm, convert::boolean>("BombDisarm", "bombDisarm"),
    field<&WarheadRules::bullets, convert::boolean>("Bullets", "bullets"),
    field<&WarheadRules::causesDelayKill, convert::boolean>("CausesDelayKill", "causesDelayKill"),
    field<&WarheadRules::conventional, convert::boolean>("Conventional", "conventional"),
    field<&WarheadRules::culling, convert::boolean>("Culling", "culling"),
    field<&WarheadRules::delayKillAtMax, convert::number>("DelayKillAtMax", "delayKillAtMax"),
    field<&WarheadRules::delayKillFrames, convert::number>("DelayKillFrames", "delayKillFrames"),
    field<&WarheadRules::electricAssault, convert::boolean>("ElectricAssault", "electricAssault"),
    field<&WarheadRules::emEffect, convert::boolean>("EMEffect", "emEffect"),
    field<&WarheadRules::isLocomotor, convert::boolean>("IsLocomotor", "isLocomotor"),
    field<&WarheadRules::ivanBomb, convert::boolean>("IvanBomb", "ivanBomb"),
    field<&WarheadRules::makesDisguise, convert::boolean>("MakesDisguise", "makesDisguise"),
    field<&WarheadRules::mindControl, convert::boolean>("MindControl", "mindControl"),
    field<&WarheadRules::mindControlPermanent, convert::boolean>("MindControl.Permanent",
                                                                 "mindControlPermanent"),
    field<&WarheadRules::nukeMaker, convert::boolean>("NukeMaker", "nukeMaker"),
    field<&WarheadRules::paralyzes, convert::boolean>("Paralyzes", "paralyzes"),
    field<&WarheadRules::parasite, convert::boolean>("Parasite", "parasite"),
    field<&WarheadRules::psychicDamage, convert::boolean>("PsychicDamage", "psychicDamage"),
    field<&WarheadRules::radiation, convert::boolean>("Radiation", "radiation"),
    field<&WarheadRules::rocker, convert::boolean>("Rocker", "rocker"),
    field<&WarheadRules::sonic, convert::boolean>("Sonic", "sonic"),
    field<&WarheadRules::temporal, convert::boolean>("Temporal", "temporal"),
    field<&WarheadRules::wallAbsoluteDestroyer, convert::boolean>("WallAbsoluteDestroyer",
                                                                  "wallAbsoluteDestroyer"),
    field<&WarheadRules::wall, convert::boolean>("Wall", "wall"),
    field<&WarheadRules::wood, convert::boolean>("Wood", "wood"),
    field<&WarheadRules::empDuration, truncated>("EMP.Duration", "empDuration"),
    field<&WarheadRules::empCap, truncated>("EMP.Cap", "empCap"),
    field<&WarheadRules::ironCurtainDuration, truncated>("IronCurtain.Duration", "ironCurtainDuration"),
    field<&WarheadRules::ironCurtainCap, truncated>("IronCurtain.Cap", "ironCurtainCap"),
    field<&WarheadRules::rippleRadius, truncated>("Ripple.Radius", "rippleRadius"),
    field<&WarheadRules::killDriver, convert::boolean>("KillDriver", "killDriver"),
    field<&WarheadRules::killDriverBelowPercent, convert::number>("KillDriver.KillBelowPercent",
                                                                  "killDriverBelowPercent"),
    field<&WarheadRules::killDriverChance, convert::number>("KillDriver.Chance", "killDriverChance"),
    field<&WarheadRules::killDriverOwner, convert::text>("KillDriver.Owner", "killDriverOwner"),
    field<&WarheadRules::killDriverRemoveVeterancy, convert::boolean>("KillDriver.RemoveVeterancy",
                                                                      "killDriverRemoveVeterancy"),
};

// The armour name is a view into the key it was parsed from, so it must not outlive that key.
struct VersusKey {
  std::string_view armor;
  TargetingGate gate = TargetingGate::None;
};

// "Versus." + armour [+ "." + ForceFire | Retaliate | PassiveAcquire].
std::optional<VersusKey> parseVersusKey(std::string_view key) {
  constexpr std::string_view kPrefix = "Versus.";
  // A bare "Versus." names no armour and is turned away by the size test.
  if (key.size() <= kPrefix.size() || !text::startsWithIgnoreCase(key, kPrefix)) return std::nullopt;
  std::string_view rest = key.substr(kPrefix.size());
  constexpr std::array<std::pair<std::string_view, TargetingGate>, 3> kGates{{
      {".ForceFire", TargetingGate::ForceFire},
      {".Retaliate", TargetingGate::Retaliate},
      {".PassiveAcquire", TargetingGate::PassiveAcquire},
  }};
  for (const auto& [suffix, gate] : kGates) {
    // The suffix must leave at least one character for the armour: "Versus.heavy.Retaliate" gives
    // "heavy" with the Retaliate gate, while "Versus.heavy" matches no suffix and falls through as
    // a multiplier key.
    if (rest.size() > suffix.size() && text::endsWithIgnoreCase(rest, suffix)) {
      return VersusKey{rest.substr(0, rest.size() - suffix.size()), gate};
    }
  }
  return VersusKey{rest, TargetingGate::None};
}

// Returns a reference so that the caller can write one gate in place. None would land on
// passiveAcquire, so readVerses handles a gate here only after ruling None out.
bool& gateOf(ArmorGates& gates, TargetingGate gate) {
  switch (gate) {
    case TargetingGate::ForceFire:
      return gates.forceFire;
    case TargetingGate::Retaliate:
      return gates.retaliate;
    default:
      return gates.passiveAcquire;
  }
}

}  // namespace

// The comparisons are strict, so the limits themselves stay closed: 0 opens nothing, 0.01 opens
// force-fire alone, 0.02 adds retaliation, and 0.03 opens all three.
ArmorGates ArmorGates::fromMultiplier(double multiplier) {
  return {multiplier > 0, multiplier > 0.01, multiplier > 0.02};
}

// Keeps a pointer to the section, which must therefore outlive this record. The name is moved into
// the member first; later steps use the member, as in the NUKE test.
WarheadRules::WarheadRules(std::string warheadName, const IniSection& section, const ArmorRegistry& armors)
    : name(std::move(warheadName)), rules(&section) {
  // Must come first: the lines below read affectsAllies and mindControl as the table left them.
  kWarheadFields.read(section, *this);
  // Without its own key, the owner is treated as allies are, so AffectsAllies=no also spares the
  // owner.
  affectsOwner = section.getBool("AffectsOwner", affectsAllies);
  // Two spellings are accepted; Deployed.Damage wins when both are present, and 1 stands when
  // neither is.
  deployedDamage = section.has("Deployed.Damage") ? section.getFixed("Deployed.Damage", 1)
                                                  : section.getFixed("Damage.Deployed", 1);
  // Permanence has no meaning without mind control, so the flag is dropped even if the section
  // sets it.
  if (!mindControl) mindControlPermanent = false;
  infDeathAnim = animationName(section, "InfDeathAnim");
  temporalWarpAway = animationName(section, "Temporal.WarpAway");
  // The test is on the key being present, not on its value: PreImpactAnim=none on the NUKE warhead
  // leaves it without an animation instead of bringing NUKEBALL back.
  if (section.has("PreImpactAnim")) {
    preImpactAnim = animationName(section, "PreImpactAnim");
  } else if (text::equalsIgnoreCase(name, "NUKE")) {
    preImpactAnim = "NUKEBALL";
  }
  if (hasKeyWithPrefix(section, "AttachEffect.")) aresAttachEffect = readAttachEffect(section);
  readVerses(section, armors);
}

// Works in passes that build on each other: the positional Verses list, then custom armours that
// inherit from it, then gates derived from every multiplier, and finally the named "Versus." keys,
// which override what came before.
void WarheadRules::readVerses(const IniSection& section, const ArmorRegistry& armors) {
  std::vector<double> listed = section.getNumberArray("Verses");
  // Position in the list is the armour id, and the list covers just the ids below kFirstCustomId.
  // Surplus values are ignored; a short list leaves the remaining built-in armours without an
  // entry, which multiplierFor reports as unset.
  for (size_t id = 0; id < listed.size() && id < ArmorRegistry::kFirstCustomId; ++id) {
    if (!armors.byId(static_cast<int>(id))) break;
    verses[static_cast<int>(id)] = listed[id];
  }
  // Each custom armour gets a multiplier here: its parent's if the parent already has an entry at
  // this point, otherwise its own default. With a parent at 0.75 the child also starts at 0.75.
  for (const ArmorType& armor : armors.types()) {
    if (armor.id < ArmorRegistry::kFirstCustomId || verses.contains(armor.id)) continue;
    std::optional<int> parent = armor.inheritsFrom.empty() ? std::nullopt : armors.find(armor.inheritsFrom);
    auto inherited = parent ? verses.find(*parent) : verses.end();
    verses[armor.id] = inherited != verses.end() ? inherited->second : armor.defaultMultiplier;
  }
  // Gives every armour a full set of gates before the keys are read, so a key for one gate changes
  // that gate and leaves the other two as the multiplier set them.
  for (const auto& [id, multiplier] : verses)
    armorVersusBehavior[id] = ArmorGates::fromMultiplier(multiplier);

  for (const auto& [key, value] : section.entries()) {
    std::optional<VersusKey> versus = parseVersusKey(key);
    if (!versus) continue;
    std::optional<int> armor = armors.find(versus->armor);
    // A misspelt or unregistered armour costs a warning and that one key; the rest of the section
    // is still read.
    if (!armor) {
      log::warn("AresArmor", "Warhead \"{}\" names an unknown armour \"{}\" in \"{}\"; ignoring it.", name,
                versus->armor, key);
      continue;
    }
    // Gate keys stop here, before their yes or no could be parsed as a multiplier.
    if (versus->gate != TargetingGate::None) {
      gateOf(armorVersusBehavior[*armor], versus->gate) = section.getBool(key, true);
      continue;
    }
    std::optional<double> multiplier = ini::parseNumberText(section.getString(key));
    double previous = verses.contains(*armor) ? verses[*armor] : 0;
    // A value that is not a finite number keeps the multiplier found so far, or 0 if there was
    // none. For an armour at 0.5, "abc" leaves 0.5.
    double effective = multiplier && std::isfinite(*multiplier) ? *multiplier : previous;
    verses[*armor] = effective;
    // The gates follow the new multiplier, replacing the set derived from the old one.
    armorVersusBehavior[*armor] = ArmorGates::fromMultiplier(effective);
  }
}

// Unset is distinct from 0: unset means no entry for this armour, while 0 is a real multiplier
// that force-fire may still override in canEngage.
std::optional<double> WarheadRules::multiplierFor(int armorId) const {
  auto it = verses.find(armorId);
  if (it == verses.end()) return std::nullopt;
  return it->second;
}

// The asked gate is checked first, then the multiplier. With multiplier 0 and
// "Versus.x.ForceFire=yes", ForceFire and None pass through the last line, but Retaliate fails at
// its closed gate. If Retaliate alone were opened at 0, the last line would still refuse.
bool WarheadRules::canEngage(int armorId, TargetingGate gate) const {
  std::optional<double> multiplier = multiplierFor(armorId);
  if (!multiplier) return false;
  auto behaviour = armorVersusBehavior.find(armorId);
  // readVerses stores gates beside every multiplier, so deriving them here serves maps that were
  // changed afterwards.
  ArmorGates gates =
      behaviour != armorVersusBehavior.end() ? behaviour->second : ArmorGates::fromMultiplier(*multiplier);
  if (gate == TargetingGate::ForceFire && !gates.forceFire) return false;
  if (gate == TargetingGate::Retaliate && !gates.retaliate) return false;
  if (gate == TargetingGate::PassiveAcquire && !gates.passiveAcquire) return false;
  return *multiplier > 0 || gates.forceFire;
}

nlohmann::json WarheadRules::toJson() const {
  nlohmann::json out{{"name", name}};
  kWarheadFields.dump(*this, out);
  out["affectsOwner"] = affectsOwner;
  out["deployedDamage"] = deployedDamage;
  out["infDeathAnim"] = fieldJson(infDeathAnim);
  out["preImpactAnim"] = fieldJson(preImpactAnim);
  out["temporalWarpAway"] = fieldJson(temporalWarpAway);
  nlohmann::json versesJson = nlohmann::json::object();
  // JSON object keys must be strings, so ids are written as text.
  for (const auto& [id, multiplier] : verses) versesJson[std::to_string(id)] = numberJson(multiplier);
  out["verses"] = versesJson;
  nlohmann::json gatesJson = nlohmann::json::object();
  for (const auto& [id, gates] : armorVersusBehavior) {
    gatesJson[std::to_string(id)] = {{"forceFire", gates.forceFire},
                                     {"retaliate", gates.retaliate},
                                     {"passiveAcquire", gates.passiveAcquire}};
  }
  out["armorVersusBehavior"] = gatesJson;
  // Written as null when the section had no AttachEffect key, so the name is present in the output
  // either way.
  out["aresAttachEffect"] = aresAttachEffect ? attachEffectJson(*aresAttachEffect) : nlohmann::json(nullptr);
  return out;
}

}  // namespace veldrun::rules
