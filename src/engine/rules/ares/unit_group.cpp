// The extension's unit group: self-healing, cloaking, fall rates, ore,
// carryall, cloning, crashing, reloading, crushing and the rest, with the
// per-rank key forms.
#include <array>
#include <cmath>

#include "engine/rules/ares/techno_groups.h"
#include "engine/rules/field_table.h"
#include "engine/rules/objects/object_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace ext = convert::extension;

namespace {

// Positive values truncated; anything else 0.
double positiveTruncated(const IniSection& s, std::string_view key, double current) {
  // The current value is the fallback for an absent key and passes through the same clamp, so the
  // result is a whole number of at least 0 either way. 2.9 gives 2, while 0.5 and -3 give 0.
  double value = extensionNumber(s, key, current);
  return value > 0 ? std::trunc(value) : 0;
}

// Uses the form of extensionNumber without a fallback because only a value from the section may be
// converted. The current value is already in degrees per tick, and running it through
// iniRotToDegsPerTick would convert it a second time.
double turretRotation(const IniSection& s, std::string_view key, double current) {
  std::optional<double> value = extensionNumber(s, key);
  return value ? iniRotToDegsPerTick(*value) : current;
}

using Unit = AresUnit;
// Each entry ties a member to the function that reads it, its INI key and its dotted path in the
// dump. Reading, key listing and dumping all go through this table, so a field added here is
// covered by all three. The per-rank values and the second spelling of the passive-acquire keys do
// not fit the one-key form and are handled by hand in the functions below; a change to those has
// to be made in each of them.
const FieldTable<Unit> kUnitFields{
    nestedField<&Unit::selfHealing, &Unit::SelfHealing::rate, ext::number>("SelfHealing.Rate",
                                                                           "selfHealing.rate"),
    nestedField<&Unit::selfHealing, &Unit::SelfHealing::combatDelay, ext::number>("SelfHealing.CombatDelay",
                                                                                  "selfHealing.combatDelay"),
    nestedField<&Unit::cloak, &Unit::Cloak::cloakSound, ext::text>("CloakSound", "cloak.cloakSound"),
    nestedField<&Unit::cloak, &Unit::Cloak::decloakSound, ext::text>("DecloakSound", "cloak.decloakSound"),
    nestedField<&Unit::cloak, &Unit::Cloak::powered, ext::boolean>("Cloakable.Powered", "cloak.powered"),
    nestedField<&Unit::cloak, &Unit::Cloak::deployed, ext::boolean>("Cloakable.Deployed", "cloak.deployed"),
    nestedField<&Unit::cloak, &Unit::Cloak::allowed, ext::boolean>("Cloakable.Allowed", "cloak.allowed"),
    nestedField<&Unit::cloak, &Unit::Cloak::stages, ext::number>("Cloakable.Stages", "cloak.stages"),
    nestedField<&Unit::fallRate, &Unit::FallRate::parachute, ext::number>("FallRate.Parachute",
                                                                          "fallRate.parachute"),
    nestedField<&Unit::fallRate, &Unit::FallRate::noParachute, ext::number>("FallRate.NoParachute",
                                                                            "fallRate.noParachute"),
    nestedField<&Unit::fallRate, &Unit::FallRate::parachuteMax, ext::number>("FallRate.ParachuteMax",
                                                                             "fallRate.parachuteMax"),
    nestedField<&Unit::fallRate, &Unit::FallRate::noParachuteMax, ext::number>("FallRate.NoParachuteMax",
                                                                               "fallRate.noParachuteMax"),
    nestedField<&Unit::tiberium, &Unit::Tiberium::proof, ext::optionalBool>("TiberiumProof",
                                                                            "tiberium.proof"),
    nestedField<&Unit::tiberium, &Unit::Tiberium::remains, ext::optionalBool>("TiberiumRemains",
                                                                              "tiberium.remains"),
    nestedField<&Unit::tiberium, &Unit::Tiberium::spill, ext::boolean>("TiberiumSpill", "tiberium.spill"),
    nestedField<&Unit::tiberium, &Unit::Tiberium::transmogrify, ext::boolean>("TiberiumTransmogrify",
                                                                              "tiberium.transmogrify"),
    nestedField<&Unit::carryall, &Unit::Carryall::allowed, ext::optionalBool>("Carryall.Allowed",
                                                                              "carryall.allowed"),
    nestedField<&Unit::carryall, &Unit::Carryall::sizeLimit, ext::number>("Carryall.SizeLimit",
                                                                          "carryall.sizeLimit"),
    nestedField<&Unit::clone, &Unit::Clone::cloneable, ext::boolean>("Cloneable", "clone.cloneable"),
    nestedField<&Unit::clone, &Unit::Clone::clonedAt, ext::list>("ClonedAt", "clone.clonedAt"),
    nestedField<&Unit::clone, &Unit::Clone::clonedAs, ext::optionalName>("ClonedAs", "clone.clonedAs"),
    nestedField<&Unit::crash, &Unit::Crash::crashable, ext::optionalBool>("Crashable", "crash.crashable"),
    nestedField<&Unit::crash, &Unit::Crash::crashSpin, ext::boolean>("CrashSpin", "crash.crashSpin"),
    nestedField<&Unit::crash, &Unit::Crash::airRate, positiveTruncated>("AirRate", "crash.airRate"),
    nestedField<&Unit::other, &Unit::Other::civilianEnemy, ext::boolean>("CivilianEnemy",
                                                                         "other.civilianEnemy"),
    nestedField<&Unit::other, &Unit::Other::groupAs, ext::optionalName>("GroupAs", "other.groupAs"),
    nestedField<&Unit::other, &Unit::Other::enemyUiName, ext::text>("EnemyUIName", "other.enemyUiName"),
    nestedField<&Unit::other, &Unit::Other::turretRot, turretRotation>("TurretROT", "other.turretRot"),
    nestedField<&Unit::other, &Unit::Other::factoryPlantMultiplier, ext::number>(
        "FactoryPlant.Multiplier", "other.factoryPlantMultiplier"),
    nestedField<&Unit::other, &Unit::Other::isBomb, ext::boolean>("IsBomb", "other.isBomb"),
    nestedField<&Unit::other, &Unit::Other::saboteur, ext::boolean>("Saboteur", "other.saboteur"),
    nestedField<&Unit::passiveAcquire, &Unit::PassiveAcquire::guard, ext::boolean>("CanPassiveAquire.Guard",
                                                                                   "passiveAcquire.guard"),
    nestedField<&Unit::passiveAcquire, &Unit::PassiveAcquire::cloak, ext::boolean>("CanPassiveAquire.Cloak",
                                                                                   "passiveAcquire.cloak"),
    nestedField<&Unit::reload, &Unit::Reload::rate, ext::number>("ReloadRate", "reload.rate"),
    nestedField<&Unit::reload, &Unit::Reload::reloadAmount, ext::number>("ReloadAmount",
                                                                         "reload.reloadAmount"),
    nestedField<&Unit::reload, &Unit::Reload::emptyReloadAmount, ext::number>("EmptyReloadAmount",
                                                                              "reload.emptyReloadAmount"),
    nestedField<&Unit::reload, &Unit::Reload::noAmmoAmount, ext::number>("NoAmmoAmount",
                                                                         "reload.noAmmoAmount"),
    nestedField<&Unit::reload, &Unit::Reload::noAmmoWeapon, ext::number>("NoAmmoWeapon",
                                                                         "reload.noAmmoWeapon"),
    nestedField<&Unit::crush, &Unit::Crush::aggressive, ext::boolean>("OmniCrusher.Aggressive",
                                                                      "crush.aggressive"),
    nestedField<&Unit::crush, &Unit::Crush::warhead, ext::optionalName>("CrushDamage.Warhead",
                                                                        "crush.warhead"),
    nestedField<&Unit::berserk, &Unit::Berserk::rofMultiplier, ext::number>("Berserk.ROFMultiplier",
                                                                            "berserk.rofMultiplier"),
    nestedField<&Unit::berserk, &Unit::Berserk::immune, ext::boolean>("ImmuneToBerserk", "berserk.immune"),
    field<&Unit::assaulterLevel, ext::number>("Assaulter.Level", "assaulterLevel"),
};

// The plain key gives the common value; the rank keys override it per rank.
struct RankKeys {
  // Views of string literals, which live as long as the program, so they can be handed out by
  // unitGroupKeys without copying.
  std::string_view plain, rookie, veteran, elite;
};
// All four names are written out because the families differ in form: here the rank stands before
// the last word, as in SelfHealing.RookieAmount, while the crush keys put it at the end, as in
// CrushDamage.Rookie.
constexpr RankKeys kHealAmount{"SelfHealing.Amount", "SelfHealing.RookieAmount", "SelfHealing.VeteranAmount",
                               "SelfHealing.EliteAmount"};
constexpr RankKeys kHealMax{"SelfHealing.Max", "SelfHealing.RookieMax", "SelfHealing.VeteranMax",
                            "SelfHealing.EliteMax"};
constexpr RankKeys kCrushDamage{"CrushDamage", "CrushDamage.Rookie", "CrushDamage.Veteran",
                                "CrushDamage.Elite"};
// The other spelling of the passive-acquire keys.
constexpr std::array<std::string_view, 2> kAcquireSpellings{"CanPassiveAcquire.Guard",
                                                            "CanPassiveAcquire.Cloak"};

// The field table knows nothing of these keys, so without this test a section that sets only
// CrushDamage.Elite would be taken for one without the group.
bool hasRankKeys(const IniSection& section, const RankKeys& keys) {
  return hasAnyKey(section, {keys.plain, keys.rookie, keys.veteran, keys.elite});
}

// Works in two steps: the plain key falls back to the given default, then each rank key falls back
// to that result. With a fallback of 1, Amount=5 and EliteAmount=10 give {5, 5, 10}, and
// EliteAmount=10 alone gives {1, 1, 10}. The order matches PerRank: rookie, veteran, elite.
PerRank readRanks(const IniSection& section, const RankKeys& keys, double fallback) {
  double common = extensionNumber(section, keys.plain, fallback);
  return {extensionNumber(section, keys.rookie, common), extensionNumber(section, keys.veteran, common),
          extensionNumber(section, keys.elite, common)};
}

}  // namespace

// Must name the same keys that readAresUnit accepts as proof of the group. A key known there but
// missing here would not switch the group on for a caller that goes by this list.
std::vector<std::string_view> unitGroupKeys() {
  std::vector<std::string_view> keys = kUnitFields.keys();
  // Adds four keys for each of three families, twelve in all, on top of those in the table. A new
  // RankKeys constant has to join this list, the presence test in readAresUnit and the dump.
  for (const RankKeys* ranks : {&kHealAmount, &kHealMax, &kCrushDamage}) {
    keys.insert(keys.end(), {ranks->plain, ranks->rookie, ranks->veteran, ranks->elite});
  }
  keys.insert(keys.end(), kAcquireSpellings.begin(), kAcquireSpellings.end());
  return keys;
}

// Fills a default unit from the table, decides whether the group is present, and only then adds
// the values the table cannot express. The later steps rely on the table having run first.
std::optional<AresUnit> readAresUnit(const IniSection& section) {
  AresUnit unit;
  // Called on its own line, before the || chain, because it also fills the unit; placed behind
  // another test in the chain it could be skipped by short-circuiting. Its result tells whether
  // the section held a key of the table.
  bool any = kUnitFields.read(section, unit);
  any = any || hasRankKeys(section, kHealAmount) || hasRankKeys(section, kHealMax) ||
        hasRankKeys(section, kCrushDamage) ||
        hasAnyKey(section, {kAcquireSpellings[0], kAcquireSpellings[1]});
  // Must come before the rank values are read: readRanks yields numbers even for a section with no
  // such keys, so afterwards nothing would show that the group is absent.
  if (!any) return std::nullopt;
  // The second spelling counts only when the table's own spelling is absent, so the value already
  // read is not overwritten. With CanPassiveAquire.Guard=yes and CanPassiveAcquire.Guard=no, guard
  // stays true.
  if (section.has(kAcquireSpellings[0]) && !section.has("CanPassiveAquire.Guard")) {
    unit.passiveAcquire.guard = extensionBool(section, kAcquireSpellings[0], true);
  }
  // Decided separately from the guard key, so a section may use one spelling for guard and the
  // other for cloak.
  if (section.has(kAcquireSpellings[1]) && !section.has("CanPassiveAquire.Cloak")) {
    unit.passiveAcquire.cloak = extensionBool(section, kAcquireSpellings[1], true);
  }
  // These three assignments run whether or not the keys exist and replace the initialisers in
  // AresUnit. Their fallbacks of 1, 1 and 0 repeat those initialisers and have to be kept in step
  // with them.
  unit.selfHealing.amount = readRanks(section, kHealAmount, 1);
  unit.selfHealing.max = readRanks(section, kHealMax, 1);
  unit.crush.damage = readRanks(section, kCrushDamage, 0);
  return unit;
}

// Dumps the values as they were resolved, not as they were written: a section using either
// passive-acquire spelling shows up under the same path, and a rank without its own key shows the
// common value.
nlohmann::json aresUnitJson(const AresUnit& group) {
  nlohmann::json out = kUnitFields.dump(group);
  // The rank values are outside the table, so they are added after its dump, inside the objects
  // its dotted paths share. Each becomes an array of three in rank order, for example [5, 5, 10].
  out["selfHealing"]["amount"] = group.selfHealing.amount;
  out["selfHealing"]["max"] = group.selfHealing.max;
  out["crush"]["damage"] = group.crush.damage;
  return out;
}

}  // namespace veldrun::rules
