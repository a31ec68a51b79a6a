/*
 * Builds a weapon record from one INI section and works out the bomb it plants. Field tables read
 * the weapon itself, its visuals, its Ivan-bomb options and its abductor options, and the same
 * tables write them back out as JSON. Derived values such as speed and laser thickness are set by
 * hand after the main table has run. The bomb options stay as written, with gaps where the section
 * says nothing; the combat-damage defaults are copied in at construction and fill those gaps when
 * effectiveIvanBomb is called.
 */
#include "engine/rules/combat/weapon_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/data/formats/ini/ini_value_rules.h"
#include "engine/rules/field_table.h"
#include "engine/rules/global/global_records.h"
#include "engine/rules/objects/object_rules.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// A missing key keeps the current colour. A key that is present replaces it with whatever the
// parser returns, even if that is no colour.
std::optional<Color> colour(const IniSection& s, std::string_view key, const std::optional<Color>& current) {
  return s.has(key) ? parseColourRule(s.getString(key)) : current;
}

// A whole number (fractions truncated); unset when absent or not a number.
std::optional<int64_t> optionalInteger(const IniSection& s, std::string_view key,
                                       const std::optional<int64_t>&) {
  std::optional<double> value = ini::parseNumberText(s.getString(key));
  // NaN and infinity are treated like a missing value, before the conversion to a whole number.
  // 7.9 gives 7.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return truncateToInteger(*value);
}

// A blank value counts as unset, so effectiveIvanBomb falls back to the global warhead for
// "IvanBomb.Warhead=". Blanks are trimmed for the test alone; the text is returned as it was read.
std::optional<std::string> optionalText(const IniSection& s, std::string_view key,
                                        const std::optional<std::string>&) {
  std::string value = s.getString(key);
  if (text::trim(value).empty()) return std::nullopt;
  return value;
}

// Each row ties a member and its converter to an INI key and a JSON name. laserThickness and speed
// are missing because they are computed from what is read; the constructor sets them and toJson
// adds them.
const FieldTable<WeaponRules> kWeaponFields{
    field<&WeaponRules::ambientDamage, convert::number>("AmbientDamage", "ambientDamage"),
    field<&WeaponRules::anim, convert::list>("Anim", "anim"),
    field<&WeaponRules::areaFire, convert::boolean>("AreaFire", "areaFire"),
    field<&WeaponRules::burst, convert::number>("Burst", "burst"),
    field<&WeaponRules::cellRangefinding, convert::boolean>("CellRangefinding", "cellRangefinding"),
    field<&WeaponRules::damage, convert::number>("Damage", "damage"),
    field<&WeaponRules::decloakToFire, convert::boolean>("DecloakToFire", "decloakToFire"),
    field<&WeaponRules::fireOnce, convert::boolean>("FireOnce", "fireOnce"),
    field<&WeaponRules::isAlternateColor, convert::boolean>("IsAlternateColor", "isAlternateColor"),
    field<&WeaponRules::isElectricBolt, convert::boolean>("IsElectricBolt", "isElectricBolt"),
    field<&WeaponRules::isHouseColor, convert::boolean>("IsHouseColor", "isHouseColor"),
    field<&WeaponRules::isLaser, convert::boolean>("IsLaser", "isLaser"),
    field<&WeaponRules::isMagBeam, convert::boolean>("IsMagBeam", "isMagBeam"),
    field<&WeaponRules::isRadBeam, convert::boolean>("IsRadBeam", "isRadBeam"),
    field<&WeaponRules::isSonic, convert::boolean>("IsSonic", "isSonic"),
    field<&WeaponRules::laserDuration, convert::number>("LaserDuration", "laserDuration"),
    field<&WeaponRules::laserInnerColor, colour>("LaserInnerColor", "laserInnerColor"),
    field<&WeaponRules::laserOuterColor, colour>("LaserOuterColor", "laserOuterColor"),
    field<&WeaponRules::laserOuterSpread, convert::number>("LaserOuterSpread", "laserOuterSpread"),
    field<&WeaponRules::limboLaunch, convert::boolean>("LimboLaunch", "limboLaunch"),
    field<&WeaponRules::minimumRange, convert::number>("MinimumRange", "minimumRange"),
    field<&WeaponRules::neverUse, convert::boolean>("NeverUse", "neverUse"),
    field<&WeaponRules::omniFire, convert::boolean>("OmniFire", "omniFire"),
    field<&WeaponRules::projectile, convert::text>("Projectile", "projectile"),
    field<&WeaponRules::projectileRange, convert::number>("ProjectileRange", "projectileRange"),
    field<&WeaponRules::radLevel, convert::number>("RadLevel", "radLevel"),
    field<&WeaponRules::range, convert::number>("Range", "range"),
    field<&WeaponRules::report, convert::list>("Report", "report"),
    field<&WeaponRules::revealOnFire, convert::boolean>("RevealOnFire", "revealOnFire"),
    field<&WeaponRules::rof, convert::number>("ROF", "rof"),
    field<&WeaponRules::sabotageCursor, convert::boolean>("SabotageCursor", "sabotageCursor"),
    field<&WeaponRules::spawner, convert::boolean>("Spawner", "spawner"),
    field<&WeaponRules::iniSpeed, convert::number>("Speed", "iniSpeed"),
    field<&WeaponRules::suicide, convert::boolean>("Suicide", "suicide"),
    field<&WeaponRules::useSparkParticles, convert::boolean>("UseSparkParticles", "useSparkParticles"),
    field<&WeaponRules::warhead, convert::text>("Warhead", "warhead"),
};

// The Bolt.Color keys are numbered and fill an array, so the constructor and toJson deal with them
// outside this table.
const FieldTable<AresWeaponVisuals> kVisualFields{
    field<&AresWeaponVisuals::beamColor, colour>("Beam.Color", "beamColor"),
    field<&AresWeaponVisuals::beamDuration, convert::number>("Beam.Duration", "beamDuration"),
    field<&AresWeaponVisuals::beamAmplitude, convert::number>("Beam.Amplitude", "beamAmplitude"),
    field<&AresWeaponVisuals::beamIsHouseColor, convert::boolean>("Beam.IsHouseColor", "beamIsHouseColor"),
    field<&AresWeaponVisuals::waveIsLaser, convert::boolean>("Wave.IsLaser", "waveIsLaser"),
    field<&AresWeaponVisuals::waveIsBigLaser, convert::boolean>("Wave.IsBigLaser", "waveIsBigLaser"),
    field<&AresWeaponVisuals::waveColor, colour>("Wave.Color", "waveColor"),
    field<&AresWeaponVisuals::waveIsHouseColor, convert::boolean>("Wave.IsHouseColor", "waveIsHouseColor"),
    field<&AresWeaponVisuals::waveReverseAgainstVehicles, convert::boolean>("Wave.ReverseAgainstVehicles",
                                                                            "waveReverseAgainstVehicles"),
    field<&AresWeaponVisuals::waveReverseAgainstAircraft, convert::boolean>("Wave.ReverseAgainstAircraft",
                                                                            "waveReverseAgainstAircraft"),
    field<&AresWeaponVisuals::waveReverseAgainstBuildings, convert::boolean>("Wave.ReverseAgainstBuildings",
                                                                             "waveReverseAgainstBuildings"),
    field<&AresWeaponVisuals::waveReverseAgainstInfantry, convert::boolean>("Wave.ReverseAgainstInfantry",
                                                                            "waveReverseAgainstInfantry"),
    field<&AresWeaponVisuals::waveReverseAgainstOthers, convert::boolean>("Wave.ReverseAgainstOthers",
                                                                          "waveReverseAgainstOthers"),
};

// The optional converters keep "not written" apart from a written 0 or no. effectiveIvanBomb needs
// that difference to know when a global default applies.
const FieldTable<AresIvanBomb> kIvanBombFields{
    field<&AresIvanBomb::deathBomb, convert::boolean>("IvanBomb.DeathBomb", "deathBomb"),
    field<&AresIvanBomb::deathBombOnAllies, convert::boolean>("IvanBomb.DeathBombOnAllies",
                                                              "deathBombOnAllies"),
    field<&AresIvanBomb::destroysBridges, convert::boolean>("IvanBomb.DestroysBridges", "destroysBridges"),
    field<&AresIvanBomb::detachable, convert::boolean>("IvanBomb.Detachable", "detachable"),
    field<&AresIvanBomb::damage, optionalInteger>("IvanBomb.Damage", "damage"),
    field<&AresIvanBomb::delay, optionalInteger>("IvanBomb.Delay", "delay"),
    field<&AresIvanBomb::flickerRate, optionalInteger>("IvanBomb.FlickerRate", "flickerRate"),
    field<&AresIvanBomb::tickingSound, optionalText>("IvanBomb.TickingSound", "tickingSound"),
    field<&AresIvanBomb::attachSound, optionalText>("IvanBomb.AttachSound", "attachSound"),
    field<&AresIvanBomb::warhead, optionalText>("IvanBomb.Warhead", "warhead"),
    field<&AresIvanBomb::image, optionalText>("IvanBomb.Image", "image"),
    field<&AresIvanBomb::canDetonateTimeBomb, convert::optionalBool<true>>("IvanBomb.CanDetonateTimeBomb",
                                                                           "canDetonateTimeBomb"),
    field<&AresIvanBomb::canDetonateDeathBomb, convert::optionalBool<true>>("IvanBomb.CanDetonateDeathBomb",
                                                                            "canDetonateDeathBomb"),
    field<&AresIvanBomb::detonateOnSell, convert::boolean>("IvanBomb.DetonateOnSell", "detonateOnSell"),
};

double fraction(const IniSection& s, std::string_view key, double current) {
  return extensionFraction(s, key, current);
}

// A missing or negative value leaves the current one in place; 0 is accepted. With the default
// maxHealth of 0, -50 therefore gives 0 and 200 gives 200.
int64_t nonNegativeInteger(const IniSection& s, std::string_view key, int64_t current) {
  std::optional<int64_t> value = extensionInteger(s, key);
  return value && *value >= 0 ? *value : current;
}

// These rows use the extension converters, unlike the tables above. They are read as a group,
// whose result is optional, so a weapon can end up with no abductor record at all.
const FieldTable<AresChronoPrisonWeapon> kAbductorFields{
    field<&AresChronoPrisonWeapon::abductor, convert::extension::boolean>("Abductor", "abductor"),
    field<&AresChronoPrisonWeapon::temporal, convert::extension::boolean>("Abductor.Temporal", "temporal"),
    field<&AresChronoPrisonWeapon::animation, convert::extension::text>("Abductor.Anim", "animation"),
    field<&AresChronoPrisonWeapon::changeOwner, convert::extension::boolean>("Abductor.ChangeOwner",
                                                                             "changeOwner"),
    field<&AresChronoPrisonWeapon::abductBelowPercent, fraction>("Abductor.AbductBelowPercent",
                                                                 "abductBelowPercent"),
    field<&AresChronoPrisonWeapon::maxHealth, nonNegativeInteger>("Abductor.MaxHealth", "maxHealth"),
};

// Not finite or below 0 gives 3; otherwise truncated into 0..8.
int laserThickness(double value) {
  if (!std::isfinite(value) || value < 0) return 3;
  // The cap is applied while the value is still a double, so a huge number cannot overflow the
  // int. 4.9 gives 4, 12 gives 8, and 0.5 gives 0.
  return static_cast<int>(std::min(8.0, std::trunc(value)));
}

}  // namespace

// Takes copies of the six bomb defaults it needs, so the combat-damage record may go away or
// change afterwards without affecting this weapon. The section is kept by pointer and must outlive
// it.
WeaponRules::WeaponRules(std::string weaponName, const IniSection& section,
                         const CombatDamageRules& combatDamage)
    : name(std::move(weaponName)),
      rules(&section),
      ivanDamage_(combatDamage.ivanDamage),
      ivanTimedDelay_(combatDamage.ivanTimedDelay),
      ivanIconFlickerRate_(combatDamage.ivanIconFlickerRate),
      ivanWarhead_(combatDamage.ivanWarhead),
      canDetonateTimeBomb_(combatDamage.canDetonateTimeBomb),
      canDetonateDeathBomb_(combatDamage.canDetonateDeathBomb) {
  // Runs before the derived values below, which read projectileRange, iniSpeed and isMagBeam as
  // the section set them.
  kWeaponFields.read(section, *this);
  // The fallback of -1 is below 0 and so turns into the default thickness of 3. The function needs
  // its namespace spelled out because the member of the same name hides it here.
  laserThickness = rules::laserThickness(section.getNumber("LaserThickness", -1));
  // A negative range is raised to 0; the default of 390 passes unchanged.
  projectileRange = std::max(0.0, projectileRange);
  speed = iniSpeedToLeptonsPerTick(iniSpeed, 100);

  // Sets a default that depends on the weapon: magnetic beams reverse against vehicles unless
  // Wave.ReverseAgainstVehicles says otherwise. It has to precede the table read, or it would
  // overwrite the section's own choice.
  aresWeaponVisuals.waveReverseAgainstVehicles = isMagBeam;
  kVisualFields.read(section, aresWeaponVisuals);
  // Keys count from 1 and slots from 0, so Bolt.Color1 fills slot 0 and Bolt.Color3 slot 2. A
  // missing key leaves its slot unset without shifting the others.
  for (int i = 0; i < 3; ++i) {
    std::string key = "Bolt.Color" + std::to_string(i + 1);
    if (section.has(key))
      aresWeaponVisuals.boltColors[static_cast<size_t>(i)] = parseColourRule(section.getString(key));
  }
  kIvanBombFields.read(section, aresIvanBomb);
  aresChronoPrison = kAbductorFields.readGroup(section);
}

// Resolves each option in turn: the weapon's own value if written, otherwise the combat-damage
// default copied at construction. onAlly affects the choice of death-bomb flag, and through it the
// delay.
EffectiveIvanBomb WeaponRules::effectiveIvanBomb(bool onAlly) const {
  const AresIvanBomb& bomb = aresIvanBomb;
  EffectiveIvanBomb effective;
  effective.deathBomb = onAlly ? bomb.deathBombOnAllies : bomb.deathBomb;
  // The test is for presence, so a written damage of 0 is used and does not fall back. Unlike
  // delay and flicker rate, damage is not limited to 0 and above.
  effective.damage = bomb.damage ? static_cast<double>(*bomb.damage) : ivanDamage_;
  // A death bomb has no timer, so -1 wins over any written delay. For a timed bomb the result is
  // held at 0 or more, which keeps -1 free as the death-bomb mark: a written -5 gives 0.
  effective.delay = effective.deathBomb
                        ? -1
                        : std::max(0.0, bomb.delay ? static_cast<double>(*bomb.delay) : ivanTimedDelay_);
  effective.warhead = bomb.warhead.value_or(ivanWarhead_);
  // The lower limit covers both sources, so a negative global rate also becomes 0.
  effective.flickerRate =
      std::max(0.0, bomb.flickerRate ? static_cast<double>(*bomb.flickerRate) : ivanIconFlickerRate_);
  effective.canDetonateTimeBomb = bomb.canDetonateTimeBomb.value_or(canDetonateTimeBomb_);
  effective.canDetonateDeathBomb = bomb.canDetonateDeathBomb.value_or(canDetonateDeathBomb_);
  // From here on there is no global default to consult. The flags carry their own defaults, and
  // sounds or image left unset stay unset for the caller to handle.
  effective.destroysBridges = bomb.destroysBridges;
  effective.detachable = bomb.detachable;
  effective.tickingSound = bomb.tickingSound;
  effective.attachSound = bomb.attachSound;
  effective.image = bomb.image;
  effective.detonateOnSell = bomb.detonateOnSell;
  return effective;
}

// Writes both iniSpeed, as read, and speed, as converted, so the output shows the source value
// beside the derived one.
nlohmann::json WeaponRules::toJson() const {
  nlohmann::json out{{"name", name}};
  kWeaponFields.dump(*this, out);
  out["laserThickness"] = laserThickness;
  out["speed"] = speed;
  nlohmann::json visuals = kVisualFields.dump(aresWeaponVisuals);
  visuals["boltColors"] = nlohmann::json::array();
  // Pushes an element for unset slots too, so the position in the array still tells which
  // Bolt.Color key it came from.
  for (const auto& bolt : aresWeaponVisuals.boltColors) visuals["boltColors"].push_back(fieldJson(bolt));
  out["aresWeaponVisuals"] = visuals;
  // These are the options as written on the weapon. The combat-damage defaults are not merged in,
  // so the output can differ from what effectiveIvanBomb returns.
  out["aresIvanBomb"] = kIvanBombFields.dump(aresIvanBomb);
  // Null marks a weapon without an abductor record.
  out["aresChronoPrison"] =
      aresChronoPrison ? kAbductorFields.dump(*aresChronoPrison) : nlohmann::json(nullptr);
  return out;
}

}  // namespace veldrun::rules
