/*
 * Builds the combat half of the demo rules: weapons, the projectiles they fire and the warheads
 * that decide damage against armour. Two tables hold the data, and addCombatSections() turns their
 * rows into ini sections. A weapon row names its projectile and warhead as plain text, so those
 * names must match sections written here. The lookups by object name read the same weapon table,
 * which is how an object's section gets a weapon name that has a section of its own.
 */
#include "demo/catalog/ini_builder.h"
#include "demo/rules/rules_sections.h"
#include "demo/sounds/sound_catalog.h"

namespace veldrun::demo {

namespace {

// One row is both a weapon section (name and keys) and the link from an object to that weapon
// (user and primary).
struct WeaponEntry {
  std::string_view user;  // the object that fires it
  // Tells the two slots of one object apart: HTNKA has a row with true for HeavyCannon and one
  // with false for TankMissile.
  bool primary;
  std::string_view name;
  IniEntries keys;
};

// Armour order of Verses: none, flak, plate, light, medium, heavy, wood,
// steel, concrete, special_1, special_2.
struct WarheadEntry {
  // Used as the section name and as the value of Warhead in the weapon rows, so a rename has to be
  // made in both tables.
  std::string_view name;
  IniEntries keys;
};

// ROF is the wait between shots, so a lower number fires faster. TwinCannon, with a Burst of 2,
// deals 2 x 60 = 120 per wait of 80, against 55 per wait of 60 for LightCannon.
const std::vector<WeaponEntry>& weapons() {
  // Built once, on the first call, because the animation name has to be looked up. The table then
  // lives until the program ends, so references and string views into it stay valid.
  static const std::vector<WeaponEntry> kWeapons = [] {
    const std::string muzzle = effectEntry(EffectKind::MuzzleFlash).name;
    return std::vector<WeaponEntry>{
        {"E1",
         true,
         "AlliedRifle",
         {{"Damage", "15"},
          {"ROF", "20"},
          {"Range", "5"},
          {"Projectile", "Invisible"},
          {"Speed", "100"},
          {"Warhead", "SmallArms"},
          {"Report", std::string(kRifleReport)},
          {"Anim", muzzle}}},
        {"E2",
         true,
         "SovietCarbine",
         {{"Damage", "12"},
          {"ROF", "18"},
          {"Range", "4.5"},
          {"Projectile", "Invisible"},
          {"Speed", "100"},
          {"Warhead", "SmallArms"},
          {"Report", std::string(kCarbineReport)},
          {"Anim", muzzle}}},
        {"MTNK",
         true,
         "LightCannon",
         {{"Damage", "55"},
          {"ROF", "60"},
          {"Range", "5.75"},
          {"Projectile", "CannonShot"},
          {"Speed", "40"},
          {"Warhead", "ArmorPiercing"},
          {"Report", std::string(kCannonReport)},
          {"Anim", muzzle}}},
        {"LTNK",
         true,
         "AutoCannon",
         {{"Damage", "35"},
          {"ROF", "40"},
          {"Range", "5.25"},
          {"Projectile", "CannonShot"},
          {"Speed", "40"},
          {"Warhead", "ArmorPiercing"},
          {"Report", std::string(kCannonReport)},
          {"Anim", muzzle}}},
        {"HTNKA",
         true,
         "HeavyCannon",
         {{"Damage", "90"},
          {"ROF", "70"},
          {"Range", "6"},
          {"Projectile", "CannonShot"},
          {"Speed", "40"},
          {"Warhead", "ArmorPiercing"},
          {"Report", std::string(kHeavyCannonReport)},
          {"Anim", muzzle}}},
        {"HTNKA",
         false,
         "TankMissile",
         {{"Damage", "40"},
          {"ROF", "90"},
          {"Range", "7"},
          {"MinimumRange", "2"},
          {"Projectile", "HomingMissile"},
          {"Speed", "30"},
          {"Warhead", "HighExplosive"},
          {"Report", std::string(kMissileReport)}}},
        {"HTNK",
         true,
         "TwinCannon",
         {{"Damage", "60"},
          {"ROF", "80"},
          {"Range", "6"},
          {"Burst", "2"},
          {"Projectile", "CannonShot"},
          {"Speed", "40"},
          {"Warhead", "ArmorPiercing"},
          {"Report", std::string(kHeavyCannonReport)},
          {"Anim", muzzle}}},
        {"GAPILL",
         true,
         "TowerMissile",
         {{"Damage", "70"},
          {"ROF", "75"},
          {"Range", "7.5"},
          {"Projectile", "HomingMissile"},
          {"Speed", "30"},
          {"Warhead", "HighExplosive"},
          {"Report", std::string(kMissileReport)}}},
        {"NALASR",
         true,
         "TowerLaser",
         {{"Damage", "80"},
          {"ROF", "70"},
          {"Range", "6.5"},
          {"Projectile", "Invisible"},
          {"Speed", "100"},
          {"Warhead", "LaserBurn"},
          {"Report", std::string(kLaserReport)},
          {"IsLaser", "yes"},
          {"LaserInnerColor", "255,160,120"},
          {"LaserOuterColor", "200,40,20"},

          {"LaserDuration", "12"},
          {"LaserThickness", "3"}}},
        // The rules database always lists the nuclear missile's payload; no demo object fires it.
        {"",
         true,
         "NukePayload",
         {{"Damage", "500"},
          {"ROF", "50"},
          {"Range", "1"},
          {"Projectile", "Invisible"},
          {"Speed", "100"},
          {"Warhead", "HighExplosive"}}},
    };
  }();
  return kWeapons;
}

// The place of a number in Verses picks the armour. SmallArms has 10% in sixth place, heavy, so an
// AlliedRifle hit of 15 counts as 1.5 on a tank; ArmorPiercing has 100% there and 40% for flak, so
// LightCannon's 55 stays 55 on a tank and drops to 22 on flak. Dropping one number would shift the
// later armours.
const std::vector<WarheadEntry>& warheads() {
  static const std::vector<WarheadEntry> kWarheads = [] {
    const std::string small = effectEntry(EffectKind::SmallExplosion).name;
    const std::string large = effectEntry(EffectKind::LargeExplosion).name;
    return std::vector<WarheadEntry>{
        {"SmallArms",
         {{"Verses", "100%,80%,80%,40%,25%,10%,60%,25%,10%,100%,100%"},
          {"InfDeath", "1"},
          {"Bullets", "yes"},
          {"ProneDamage", "70%"}}},
        {"ArmorPiercing",
         {{"Verses", "30%,40%,60%,100%,100%,100%,70%,90%,50%,100%,100%"},
          {"InfDeath", "2"},
          {"AnimList", small},
          {"CellSpread", ".3"},
          {"PercentAtMax", ".5"},
          {"Conventional", "yes"},
          {"ProneDamage", "50%"}}},
        {"HighExplosive",
         {{"Verses", "80%,70%,70%,90%,100%,80%,100%,80%,70%,100%,100%"},
          {"InfDeath", "2"},
          {"AnimList", small + "," + large},
          {"CellSpread", ".6"},
          {"PercentAtMax", ".5"},
          {"Conventional", "yes"},
          {"Wall", "yes"},
          {"Wood", "yes"}}},
        {"LaserBurn",
         {{"Verses", "100%,100%,90%,80%,80%,70%,100%,70%,60%,100%,100%"},
          {"InfDeath", "1"},
          {"AnimList", small},
          {"Wood", "yes"}}},
    };
  }();
  return kWarheads;
}

// Linear search in which the first match wins, so a second row with the same user and slot would
// never be returned.
std::string_view weaponOf(std::string_view objectName, bool primary) {
  for (const WeaponEntry& weapon : weapons()) {
    if (weapon.user == objectName && weapon.primary == primary) return weapon.name;
  }
  // Empty means that the slot is unused; addWeapons() in the object sections tests for this and
  // leaves the key out.
  return "";
}

}  // namespace

// For HTNKA this gives HeavyCannon.
std::string_view primaryWeapon(std::string_view objectName) {
  return weaponOf(objectName, true);
}

// For HTNKA this gives TankMissile; for E1, which has just a primary row, it gives an empty view.
std::string_view secondaryWeapon(std::string_view objectName) {
  return weaponOf(objectName, false);
}

// The warhead list and the warhead sections come from the same table, so a new row appears in both
// without further changes. The projectiles are written by hand, and a new Projectile value in a
// weapon row needs its section added here.
void addCombatSections(IniFile& ini) {
  std::vector<std::string> names;
  for (const WarheadEntry& warhead : warheads()) names.emplace_back(warhead.name);
  addTypeList(ini, "Warheads", names);
  for (const WeaponEntry& weapon : weapons()) addSection(ini, weapon.name, weapon.keys);
  // Used by the rifles and the laser, whose shots have no picture in flight; what the player sees
  // comes from the weapon's own Anim or laser keys.
  addSection(ini, "Invisible", {{"Inviso", "yes"}, {"Image", "none"}, {"Shadow", "no"}});
  // Shared by the four tank cannons. SubjectToWalls lets a wall stop the shell, a key that the
  // missile below does not set.
  addSection(ini, "CannonShot",
             {{"Image", effectEntry(EffectKind::CannonShell).name},
              {"Shadow", "yes"},
              {"SubjectToCliffs", "yes"},
              {"SubjectToElevation", "yes"},
              {"SubjectToWalls", "yes"}});
  // ROT is the turn rate, which makes this projectile follow its target; CannonShot has none and
  // flies without steering.
  addSection(ini, "HomingMissile",
             {{"Image", effectEntry(EffectKind::Missile).name},
              {"ROT", "20"},
              {"Acceleration", "4"},
              {"Shadow", "yes"},
              {"SubjectToCliffs", "yes"},
              {"SubjectToElevation", "yes"}});
  for (const WarheadEntry& warhead : warheads()) addSection(ini, warhead.name, warhead.keys);
}

}  // namespace veldrun::demo
