// Member tables of the rules enumerations, in value order.
#include "engine/rules/rules_enums.h"

#include <array>

namespace veldrun::rules {

namespace {

// Deduces N from the array, so one helper serves tables from 3 rows (LandTargeting) to 17
// (VeteranAbility). It takes the array by reference and passes on the address of its first row, so
// the argument must outlive the returned table; a local non-static array or a temporary would
// leave that pointer dangling.
template <size_t N>
IniEnumTable asTable(const std::array<IniEnumMember, N>& members) {
  // size() is N, the declared length, not a count of rows actually written, so padding rows would
  // be counted as members too.
  return {members.data(), members.size()};
}

}  // namespace

// Each full specialisation is an ordinary function under the one-definition rule, not a template,
// so its body can live in one source file; in a header it would need inline. ObjectType is also
// the type argument of the Rules object lookups, and ensureMapObjectDefaults covers just five of
// these ten kinds.
template <>
IniEnumTable enumTable<ObjectType>() {
  // static is essential here because the returned table points into the array after the function
  // has ended. constexpr makes it constant-initialised, so there is no first-call setup and
  // repeated calls yield the same address. The outer braces belong to std::array, the inner ones
  // to the array it wraps.
  static constexpr std::array<IniEnumMember, 10> kMembers{{
      {"Building", static_cast<int>(ObjectType::Building)},
      {"Infantry", static_cast<int>(ObjectType::Infantry)},
      {"Vehicle", static_cast<int>(ObjectType::Vehicle)},
      {"Aircraft", static_cast<int>(ObjectType::Aircraft)},
      {"Terrain", static_cast<int>(ObjectType::Terrain)},
      {"Overlay", static_cast<int>(ObjectType::Overlay)},
      {"Smudge", static_cast<int>(ObjectType::Smudge)},
      {"VoxelAnim", static_cast<int>(ObjectType::VoxelAnim)},
      {"Animation", static_cast<int>(ObjectType::Animation)},
      {"Projectile", static_cast<int>(ObjectType::Projectile)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<BuildCat>() {
  // The count is written by hand. With 3 instead of 4 the fourth row would be an excess
  // initialiser and fail to compile; with 5 the array would end in a value-initialised row that
  // does not correspond to an enumerator.
  static constexpr std::array<IniEnumMember, 4> kMembers{{
      {"Combat", static_cast<int>(BuildCat::Combat)},
      {"Tech", static_cast<int>(BuildCat::Tech)},
      {"Resource", static_cast<int>(BuildCat::Resource)},
      {"Power", static_cast<int>(BuildCat::Power)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<FactoryType>() {
  // None has a row of its own, so that text resolves to a real enumerator instead of counting as
  // an unknown name. UnitType and NavalUnitType are separate rows with separate values.
  static constexpr std::array<IniEnumMember, 6> kMembers{{
      {"None", static_cast<int>(FactoryType::None)},
      {"BuildingType", static_cast<int>(FactoryType::BuildingType)},
      {"InfantryType", static_cast<int>(FactoryType::InfantryType)},
      {"UnitType", static_cast<int>(FactoryType::UnitType)},
      {"NavalUnitType", static_cast<int>(FactoryType::NavalUnitType)},
      {"AircraftType", static_cast<int>(FactoryType::AircraftType)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<LandTargeting>() {
  // The number in each row comes from the enumerator through the cast, not from the row's
  // position. Reordering rows therefore leaves the name-to-value pairs intact and changes only the
  // order in which a reader walks them.
  static constexpr std::array<IniEnumMember, 3> kMembers{{
      {"LandOk", static_cast<int>(LandTargeting::LandOk)},
      {"LandNotOk", static_cast<int>(LandTargeting::LandNotOk)},
      {"LandSecondary", static_cast<int>(LandTargeting::LandSecondary)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<NavalTargeting>() {
  // Underwater, organic and naval cases share this single enumeration, so a field of this type
  // holds one of the eight values and cannot combine, say, UnderwaterOnly with NavalNone.
  static constexpr std::array<IniEnumMember, 8> kMembers{{
      {"UnderwaterNever", static_cast<int>(NavalTargeting::UnderwaterNever)},
      {"UnderwaterSecondary", static_cast<int>(NavalTargeting::UnderwaterSecondary)},
      {"UnderwaterOnly", static_cast<int>(NavalTargeting::UnderwaterOnly)},
      {"OrganicSecondary", static_cast<int>(NavalTargeting::OrganicSecondary)},
      {"SealSpecial", static_cast<int>(NavalTargeting::SealSpecial)},
      {"NavalAll", static_cast<int>(NavalTargeting::NavalAll)},
      {"NavalNone", static_cast<int>(NavalTargeting::NavalNone)},
      {"NavalPrimary", static_cast<int>(NavalTargeting::NavalPrimary)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<LocomotorType>() {
  // Unsupported is listed like any other row, so a search by name finds it too. Infantry, Vehicle
  // and Aircraft also appear in the ObjectType table, but the numbers here are those of
  // LocomotorType and must not be exchanged with them.
  static constexpr std::array<IniEnumMember, 14> kMembers{{
      {"Statue", static_cast<int>(LocomotorType::Statue)},
      {"Aircraft", static_cast<int>(LocomotorType::Aircraft)},
      {"Chrono", static_cast<int>(LocomotorType::Chrono)},
      {"Hover", static_cast<int>(LocomotorType::Hover)},
      {"Infantry", static_cast<int>(LocomotorType::Infantry)},
      {"Jumpjet", static_cast<int>(LocomotorType::Jumpjet)},
      {"Missile", static_cast<int>(LocomotorType::Missile)},
      {"Ship", static_cast<int>(LocomotorType::Ship)},
      {"Vehicle", static_cast<int>(LocomotorType::Vehicle)},
      {"Tunnel", static_cast<int>(LocomotorType::Tunnel)},
      {"DropPod", static_cast<int>(LocomotorType::DropPod)},
      {"Mech", static_cast<int>(LocomotorType::Mech)},
      {"Levitate", static_cast<int>(LocomotorType::Levitate)},
      {"Unsupported", static_cast<int>(LocomotorType::Unsupported)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<SpeedType>() {
  // Float is a prefix of FloatBeach, so names have to be compared whole; a prefix match that stops
  // at the first hit would read FloatBeach as Float.
  static constexpr std::array<IniEnumMember, 8> kMembers{{
      {"Foot", static_cast<int>(SpeedType::Foot)},
      {"Track", static_cast<int>(SpeedType::Track)},
      {"Wheel", static_cast<int>(SpeedType::Wheel)},
      {"Hover", static_cast<int>(SpeedType::Hover)},
      {"Float", static_cast<int>(SpeedType::Float)},
      {"FloatBeach", static_cast<int>(SpeedType::FloatBeach)},
      {"Amphibious", static_cast<int>(SpeedType::Amphibious)},
      {"Winged", static_cast<int>(SpeedType::Winged)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<MovementZone>() {
  // Rows run alphabetically. Amphibious also occurs in the SpeedType table and Infantry in two
  // others, which is why a name has meaning only together with the enumeration whose table is
  // asked.
  static constexpr std::array<IniEnumMember, 12> kMembers{{
      {"Amphibious", static_cast<int>(MovementZone::Amphibious)},
      {"AmphibiousCrusher", static_cast<int>(MovementZone::AmphibiousCrusher)},
      {"AmphibiousDestroyer", static_cast<int>(MovementZone::AmphibiousDestroyer)},
      {"Crusher", static_cast<int>(MovementZone::Crusher)},
      {"CrusherAll", static_cast<int>(MovementZone::CrusherAll)},
      {"Destroyer", static_cast<int>(MovementZone::Destroyer)},
      {"Fly", static_cast<int>(MovementZone::Fly)},
      {"Infantry", static_cast<int>(MovementZone::Infantry)},
      {"InfantryDestroyer", static_cast<int>(MovementZone::InfantryDestroyer)},
      {"Normal", static_cast<int>(MovementZone::Normal)},
      {"Subterranean", static_cast<int>(MovementZone::Subterranean)},
      {"Water", static_cast<int>(MovementZone::Water)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<VeteranAbility>() {
  // Labels repeat the enumerator spelling exactly, including where underscores are used
  // (SELF_HEAL) and where they are not (EMPIMMUNE). The values are plain enumerator numbers;
  // nothing in this table turns them into bit masks.
  static constexpr std::array<IniEnumMember, 17> kMembers{{
      {"FASTER", static_cast<int>(VeteranAbility::FASTER)},
      {"STRONGER", static_cast<int>(VeteranAbility::STRONGER)},
      {"FIREPOWER", static_cast<int>(VeteranAbility::FIREPOWER)},
      {"SCATTER", static_cast<int>(VeteranAbility::SCATTER)},
      {"ROF", static_cast<int>(VeteranAbility::ROF)},
      {"SIGHT", static_cast<int>(VeteranAbility::SIGHT)},
      {"SELF_HEAL", static_cast<int>(VeteranAbility::SELF_HEAL)},
      {"CLOAK", static_cast<int>(VeteranAbility::CLOAK)},
      {"EXPLODES", static_cast<int>(VeteranAbility::EXPLODES)},
      {"RADAR_INVISIBLE", static_cast<int>(VeteranAbility::RADAR_INVISIBLE)},
      {"SENSORS", static_cast<int>(VeteranAbility::SENSORS)},
      {"FEARLESS", static_cast<int>(VeteranAbility::FEARLESS)},
      {"C4", static_cast<int>(VeteranAbility::C4)},
      {"GUARD_AREA", static_cast<int>(VeteranAbility::GUARD_AREA)},
      {"CRUSHER", static_cast<int>(VeteranAbility::CRUSHER)},
      {"EMPIMMUNE", static_cast<int>(VeteranAbility::EMPIMMUNE)},
      {"PSIONICSIMMUNE", static_cast<int>(VeteranAbility::PSIONICSIMMUNE)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<VhpScan>() {
  // None and Normal recur in other tables with values from other enumerations, so the int is
  // meaningful only when cast back to VhpScan.
  static constexpr std::array<IniEnumMember, 3> kMembers{{
      {"None", static_cast<int>(VhpScan::None)},
      {"Normal", static_cast<int>(VhpScan::Normal)},
      {"Strong", static_cast<int>(VhpScan::Strong)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<PipColor>() {
  // Rows lead to enumerators, not to RGB values; the table is independent of the colors map held
  // by Rules.
  static constexpr std::array<IniEnumMember, 5> kMembers{{
      {"Green", static_cast<int>(PipColor::Green)},
      {"Yellow", static_cast<int>(PipColor::Yellow)},
      {"White", static_cast<int>(PipColor::White)},
      {"Red", static_cast<int>(PipColor::Red)},
      {"Blue", static_cast<int>(PipColor::Blue)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<LandType>() {
  // LandType is also the key of the land record map in Rules, where records are built on first
  // use. Changing an enumerator's value changes that map's iteration order as well as the number
  // stored here.
  static constexpr std::array<IniEnumMember, 11> kMembers{{
      {"Clear", static_cast<int>(LandType::Clear)},
      {"Road", static_cast<int>(LandType::Road)},
      {"Rock", static_cast<int>(LandType::Rock)},
      {"Beach", static_cast<int>(LandType::Beach)},
      {"Rough", static_cast<int>(LandType::Rough)},
      {"Railroad", static_cast<int>(LandType::Railroad)},
      {"Weeds", static_cast<int>(LandType::Weeds)},
      {"Water", static_cast<int>(LandType::Water)},
      {"Wall", static_cast<int>(LandType::Wall)},
      {"Tiberium", static_cast<int>(LandType::Tiberium)},
      {"Cliff", static_cast<int>(LandType::Cliff)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<InfDeath>() {
  // Explode and ExplodeAlt are distinct members, another pair that needs whole-name comparison.
  static constexpr std::array<IniEnumMember, 11> kMembers{{
      {"None", static_cast<int>(InfDeath::None)},
      {"Gunfire", static_cast<int>(InfDeath::Gunfire)},
      {"Explode", static_cast<int>(InfDeath::Explode)},
      {"ExplodeAlt", static_cast<int>(InfDeath::ExplodeAlt)},
      {"Fire", static_cast<int>(InfDeath::Fire)},
      {"Electro", static_cast<int>(InfDeath::Electro)},
      {"HeadExplode", static_cast<int>(InfDeath::HeadExplode)},
      {"Nuke", static_cast<int>(InfDeath::Nuke)},
      {"Virus", static_cast<int>(InfDeath::Virus)},
      {"Mutate", static_cast<int>(InfDeath::Mutate)},
      {"Brute", static_cast<int>(InfDeath::Brute)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<GameModeType>() {
  // Battle is the tail of ManBattle, so a substring search would confuse the two.
  static constexpr std::array<IniEnumMember, 5> kMembers{{
      {"Battle", static_cast<int>(GameModeType::Battle)},
      {"ManBattle", static_cast<int>(GameModeType::ManBattle)},
      {"FreeForAll", static_cast<int>(GameModeType::FreeForAll)},
      {"Unholy", static_cast<int>(GameModeType::Unholy)},
      {"Cooperative", static_cast<int>(GameModeType::Cooperative)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<SideType>() {
  // These five names are fixed at compile time, unlike the side registry, which is a member of
  // each Rules object.
  static constexpr std::array<IniEnumMember, 5> kMembers{{
      {"GDI", static_cast<int>(SideType::GDI)},
      {"Nod", static_cast<int>(SideType::Nod)},
      {"Civilian", static_cast<int>(SideType::Civilian)},
      {"Mutant", static_cast<int>(SideType::Mutant)},
      {"Yuri", static_cast<int>(SideType::Yuri)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<SuperWeaponType>() {
  // The values are enumerator numbers, not the internal ids of the superWeaponTypes registry,
  // which follow the order of the list in the INI. An int from one must not be used to index the
  // other.
  static constexpr std::array<IniEnumMember, 12> kMembers{{
      {"MultiMissile", static_cast<int>(SuperWeaponType::MultiMissile)},
      {"IronCurtain", static_cast<int>(SuperWeaponType::IronCurtain)},
      {"LightningStorm", static_cast<int>(SuperWeaponType::LightningStorm)},
      {"ChronoSphere", static_cast<int>(SuperWeaponType::ChronoSphere)},
      {"ChronoWarp", static_cast<int>(SuperWeaponType::ChronoWarp)},
      {"ParaDrop", static_cast<int>(SuperWeaponType::ParaDrop)},
      {"AmerParaDrop", static_cast<int>(SuperWeaponType::AmerParaDrop)},
      {"PsychicDominator", static_cast<int>(SuperWeaponType::PsychicDominator)},
      {"GeneticConverter", static_cast<int>(SuperWeaponType::GeneticConverter)},
      {"PsychicReveal", static_cast<int>(SuperWeaponType::PsychicReveal)},
      {"ForceShield", static_cast<int>(SuperWeaponType::ForceShield)},
      {"SpyPlane", static_cast<int>(SuperWeaponType::SpyPlane)},
  }};
  return asTable(kMembers);
}

template <>
IniEnumTable enumTable<RadarEventType>() {
  // A new member needs three edits: the enumerator in the header, a row here, and the count raised
  // from 7 to 8. Adding the row without the count stops the build, but adding only the enumerator
  // compiles and leaves it without a name in the table.
  static constexpr std::array<IniEnumMember, 7> kMembers{{
      {"GenericCombat", static_cast<int>(RadarEventType::GenericCombat)},
      {"GenericNonCombat", static_cast<int>(RadarEventType::GenericNonCombat)},
      {"DropZone", static_cast<int>(RadarEventType::DropZone)},
      {"BaseUnderAttack", static_cast<int>(RadarEventType::BaseUnderAttack)},
      {"HarvesterUnderAttack", static_cast<int>(RadarEventType::HarvesterUnderAttack)},
      {"EnemyObjectSensed", static_cast<int>(RadarEventType::EnemyObjectSensed)},
      {"SuperweaponActivated", static_cast<int>(RadarEventType::SuperweaponActivated)},
  }};
  return asTable(kMembers);
}

}  // namespace veldrun::rules
