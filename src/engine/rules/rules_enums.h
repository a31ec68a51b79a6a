// The enumerations of the rules records, with the member names the INI uses
// and the numeric values that actions, replays and saves store.
#pragma once

#include <optional>
#include <string_view>

#include "common/text.h"
#include "engine/data/formats/ini/ini_section.h"

namespace veldrun::rules {

// Members without a number count on from the one before, so Projectile is 9. A new member goes at
// the end: one put between Vehicle and Aircraft would shift the stored value of each later type.
// TechLevelKey also sorts by this value, so it decides the order in which overrides are captured
// and hashed.
enum class ObjectType {
  Building = 0,
  Infantry,
  Vehicle,
  Aircraft,
  Terrain,
  Overlay,
  Smudge,
  VoxelAnim,
  Animation,
  Projectile,
};

enum class BuildCat { Combat = 0, Tech = 1, Resource = 2, Power = 3 };

enum class FactoryType {
  None = 0,
  BuildingType = 1,
  InfantryType = 2,
  UnitType = 3,
  NavalUnitType = 4,
  AircraftType = 5
};

enum class LandTargeting { LandOk = 0, LandNotOk = 1, LandSecondary = 2 };

enum class NavalTargeting {
  UnderwaterNever = 0,
  UnderwaterSecondary = 1,
  UnderwaterOnly = 2,
  OrganicSecondary = 3,
  SealSpecial = 4,
  NavalAll = 5,
  NavalNone = 6,
  NavalPrimary = 7,
};

// Unsupported is -1, outside the run of 0 to 12, so a value must be checked before it serves as an
// array index.
enum class LocomotorType {
  Unsupported = -1,
  Statue = 0,
  Aircraft = 1,
  Chrono = 2,
  Hover = 3,
  Infantry = 4,
  Jumpjet = 5,
  Missile = 6,
  Ship = 7,
  Vehicle = 8,
  Tunnel = 9,
  DropPod = 10,
  Mech = 11,
  Levitate = 12,
};

enum class SpeedType {
  Foot = 0,
  Track = 1,
  Wheel = 2,
  Hover = 3,
  Float = 4,
  FloatBeach = 5,
  Amphibious = 6,
  Winged = 7
};

// The numbers happen to follow the alphabet, yet they are fixed values: a new zone takes 12 and
// goes last, even if its name would sort earlier.
enum class MovementZone {
  Amphibious = 0,
  AmphibiousCrusher = 1,
  AmphibiousDestroyer = 2,
  Crusher = 3,
  CrusherAll = 4,
  Destroyer = 5,
  Fly = 6,
  Infantry = 7,
  InfantryDestroyer = 8,
  Normal = 9,
  Subterranean = 10,
  Water = 11,
};

// Only FASTER has a written number and the rest count on from it, which makes C4 12 and
// PSIONICSIMMUNE 16. Removing or moving a member renumbers those after it.
enum class VeteranAbility {
  FASTER = 0,
  STRONGER,
  FIREPOWER,
  SCATTER,
  ROF,
  SIGHT,
  SELF_HEAL,
  CLOAK,
  EXPLODES,
  RADAR_INVISIBLE,
  SENSORS,
  FEARLESS,
  C4,
  GUARD_AREA,
  CRUSHER,
  EMPIMMUNE,
  PSIONICSIMMUNE,
};

enum class VhpScan { None = 0, Normal = 1, Strong = 2 };

enum class PipColor { Green = 0, Yellow = 1, White = 2, Red = 3, Blue = 4 };

enum class LandType {
  Clear = 0,
  Road = 1,
  Rock = 2,
  Beach = 3,
  Rough = 4,
  Railroad = 5,
  Weeds = 6,
  Water = 7,
  Wall = 8,
  Tiberium = 9,
  Cliff = 10,
};

enum class InfDeath {
  None = 0,
  Gunfire = 1,
  Explode = 2,
  ExplodeAlt = 3,
  Fire = 4,
  Electro = 5,
  HeadExplode = 6,
  Nuke = 7,
  Virus = 8,
  Mutate = 9,
  Brute = 10,
};

enum class GameModeType { Battle = 0, ManBattle = 1, FreeForAll = 2, Unholy = 3, Cooperative = 4 };

// The legacy side a side name stands for.
enum class SideType { GDI = 0, Nod = 1, Civilian = 2, Mutant = 3, Yuri = 4 };

// None is -1 so that MultiMissile can be 0; the others count on from there up to SpyPlane at 11.
// Test for None explicitly, because a plain zero test would pick out MultiMissile.
enum class SuperWeaponType {
  None = -1,
  MultiMissile = 0,
  IronCurtain,
  LightningStorm,
  ChronoSphere,
  ChronoWarp,
  ParaDrop,
  AmerParaDrop,
  PsychicDominator,
  GeneticConverter,
  PsychicReveal,
  ForceShield,
  SpyPlane,
};

enum class RadarEventType {
  GenericCombat = 0,
  GenericNonCombat,
  DropZone,
  BaseUnderAttack,
  HarvesterUnderAttack,
  EnemyObjectSensed,
  SuperweaponActivated,
};

// The member tables (INI spelling and value), in value order.
template <class E>
IniEnumTable enumTable();

// The primary template has no definition, so an enumeration without its own specialization here
// compiles in enumName and enumFromName but fails at link time. Each specialization has to be
// declared before its first use.
template <>
IniEnumTable enumTable<ObjectType>();
template <>
IniEnumTable enumTable<BuildCat>();
template <>
IniEnumTable enumTable<FactoryType>();
template <>
IniEnumTable enumTable<LandTargeting>();
template <>
IniEnumTable enumTable<NavalTargeting>();
template <>
IniEnumTable enumTable<LocomotorType>();
template <>
IniEnumTable enumTable<SpeedType>();
template <>
IniEnumTable enumTable<MovementZone>();
template <>
IniEnumTable enumTable<VeteranAbility>();
template <>
IniEnumTable enumTable<VhpScan>();
template <>
IniEnumTable enumTable<PipColor>();
template <>
IniEnumTable enumTable<LandType>();
template <>
IniEnumTable enumTable<InfDeath>();
template <>
IniEnumTable enumTable<GameModeType>();
template <>
IniEnumTable enumTable<SideType>();
template <>
IniEnumTable enumTable<SuperWeaponType>();
template <>
IniEnumTable enumTable<RadarEventType>();

// The INI spelling of a member ("" for a value outside the table).
template <class E>
std::string_view enumName(E value) {
  // A linear search in which the first member with the value wins. The result is a view and not a
  // copy, so the names behind the table must outlive it.
  for (const IniEnumMember& member : enumTable<E>()) {
    if (member.value == static_cast<int>(value)) return member.name;
  }
  return {};
}

// Exact member name, or ASCII case-insensitive when `ignoreCase`.
template <class E>
std::optional<E> enumFromName(std::string_view name, bool ignoreCase) {
  for (const IniEnumMember& member : enumTable<E>()) {
    // The name is compared as it comes, without trimming: in exact mode " Foot" or "foot" does not
    // match "Foot". Callers strip white space first if they want it ignored.
    if (ignoreCase ? text::equalsIgnoreCase(member.name, name) : member.name == name) {
      return static_cast<E>(member.value);
    }
  }
  return std::nullopt;
}

}  // namespace veldrun::rules
