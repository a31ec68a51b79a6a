// Member tables of the rules enumerations, in value order.
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

namespace {

template <class E, size_t N>
std::span<const EnumMember<E>> asSpan(const std::array<EnumMember<E>, N>& members) {
  return {members.data(), members.size()};
}

}  // namespace

template <>
std::span<const EnumMember<ObjectType>> enumMembers<ObjectType>() {
  static constexpr std::array<EnumMember<ObjectType>, 10> kMembers{{
      {"Building", ObjectType::Building},
      {"Infantry", ObjectType::Infantry},
      {"Vehicle", ObjectType::Vehicle},
      {"Aircraft", ObjectType::Aircraft},
      {"Terrain", ObjectType::Terrain},
      {"Overlay", ObjectType::Overlay},
      {"Smudge", ObjectType::Smudge},
      {"VoxelAnim", ObjectType::VoxelAnim},
      {"Animation", ObjectType::Animation},
      {"Projectile", ObjectType::Projectile},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<BuildCat>> enumMembers<BuildCat>() {
  static constexpr std::array<EnumMember<BuildCat>, 4> kMembers{{
      {"Combat", BuildCat::Combat},
      {"Tech", BuildCat::Tech},
      {"Resource", BuildCat::Resource},
      {"Power", BuildCat::Power},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<FactoryType>> enumMembers<FactoryType>() {
  static constexpr std::array<EnumMember<FactoryType>, 6> kMembers{{
      {"None", FactoryType::None},
      {"BuildingType", FactoryType::BuildingType},
      {"InfantryType", FactoryType::InfantryType},
      {"UnitType", FactoryType::UnitType},
      {"NavalUnitType", FactoryType::NavalUnitType},
      {"AircraftType", FactoryType::AircraftType},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<LandTargeting>> enumMembers<LandTargeting>() {
  static constexpr std::array<EnumMember<LandTargeting>, 3> kMembers{{
      {"LandOk", LandTargeting::LandOk},
      {"LandNotOk", LandTargeting::LandNotOk},
      {"LandSecondary", LandTargeting::LandSecondary},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<NavalTargeting>> enumMembers<NavalTargeting>() {
  static constexpr std::array<EnumMember<NavalTargeting>, 8> kMembers{{
      {"UnderwaterNever", NavalTargeting::UnderwaterNever},
      {"UnderwaterSecondary", NavalTargeting::UnderwaterSecondary},
      {"UnderwaterOnly", NavalTargeting::UnderwaterOnly},
      {"OrganicSecondary", NavalTargeting::OrganicSecondary},
      {"SealSpecial", NavalTargeting::SealSpecial},
      {"NavalAll", NavalTargeting::NavalAll},
      {"NavalNone", NavalTargeting::NavalNone},
      {"NavalPrimary", NavalTargeting::NavalPrimary},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<LocomotorType>> enumMembers<LocomotorType>() {
  static constexpr std::array<EnumMember<LocomotorType>, 14> kMembers{{
      {"Statue", LocomotorType::Statue},
      {"Aircraft", LocomotorType::Aircraft},
      {"Chrono", LocomotorType::Chrono},
      {"Hover", LocomotorType::Hover},
      {"Infantry", LocomotorType::Infantry},
      {"Jumpjet", LocomotorType::Jumpjet},
      {"Missile", LocomotorType::Missile},
      {"Ship", LocomotorType::Ship},
      {"Vehicle", LocomotorType::Vehicle},
      {"Tunnel", LocomotorType::Tunnel},
      {"DropPod", LocomotorType::DropPod},
      {"Mech", LocomotorType::Mech},
      {"Levitate", LocomotorType::Levitate},
      {"Unsupported", LocomotorType::Unsupported},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<SpeedType>> enumMembers<SpeedType>() {
  static constexpr std::array<EnumMember<SpeedType>, 8> kMembers{{
      {"Foot", SpeedType::Foot},
      {"Track", SpeedType::Track},
      {"Wheel", SpeedType::Wheel},
      {"Hover", SpeedType::Hover},
      {"Float", SpeedType::Float},
      {"FloatBeach", SpeedType::FloatBeach},
      {"Amphibious", SpeedType::Amphibious},
      {"Winged", SpeedType::Winged},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<MovementZone>> enumMembers<MovementZone>() {
  static constexpr std::array<EnumMember<MovementZone>, 12> kMembers{{
      {"Amphibious", MovementZone::Amphibious},
      {"AmphibiousCrusher", MovementZone::AmphibiousCrusher},
      {"AmphibiousDestroyer", MovementZone::AmphibiousDestroyer},
      {"Crusher", MovementZone::Crusher},
      {"CrusherAll", MovementZone::CrusherAll},
      {"Destroyer", MovementZone::Destroyer},
      {"Fly", MovementZone::Fly},
      {"Infantry", MovementZone::Infantry},
      {"InfantryDestroyer", MovementZone::InfantryDestroyer},
      {"Normal", MovementZone::Normal},
      {"Subterranean", MovementZone::Subterranean},
      {"Water", MovementZone::Water},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<VeteranAbility>> enumMembers<VeteranAbility>() {
  static constexpr std::array<EnumMember<VeteranAbility>, 17> kMembers{{
      {"FASTER", VeteranAbility::FASTER},
      {"STRONGER", VeteranAbility::STRONGER},
      {"FIREPOWER", VeteranAbility::FIREPOWER},
      {"SCATTER", VeteranAbility::SCATTER},
      {"ROF", VeteranAbility::ROF},
      {"SIGHT", VeteranAbility::SIGHT},
      {"SELF_HEAL", VeteranAbility::SELF_HEAL},
      {"CLOAK", VeteranAbility::CLOAK},
      {"EXPLODES", VeteranAbility::EXPLODES},
      {"RADAR_INVISIBLE", VeteranAbility::RADAR_INVISIBLE},
      {"SENSORS", VeteranAbility::SENSORS},
      {"FEARLESS", VeteranAbility::FEARLESS},
      {"C4", VeteranAbility::C4},
      {"GUARD_AREA", VeteranAbility::GUARD_AREA},
      {"CRUSHER", VeteranAbility::CRUSHER},
      {"EMPIMMUNE", VeteranAbility::EMPIMMUNE},
      {"PSIONICSIMMUNE", VeteranAbility::PSIONICSIMMUNE},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<VhpScan>> enumMembers<VhpScan>() {
  static constexpr std::array<EnumMember<VhpScan>, 3> kMembers{{
      {"None", VhpScan::None},
      {"Normal", VhpScan::Normal},
      {"Strong", VhpScan::Strong},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<PipColor>> enumMembers<PipColor>() {
  static constexpr std::array<EnumMember<PipColor>, 5> kMembers{{
      {"Green", PipColor::Green},
      {"Yellow", PipColor::Yellow},
      {"White", PipColor::White},
      {"Red", PipColor::Red},
      {"Blue", PipColor::Blue},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<LandType>> enumMembers<LandType>() {
  static constexpr std::array<EnumMember<LandType>, 11> kMembers{{
      {"Clear", LandType::Clear},
      {"Road", LandType::Road},
      {"Rock", LandType::Rock},
      {"Beach", LandType::Beach},
      {"Rough", LandType::Rough},
      {"Railroad", LandType::Railroad},
      {"Weeds", LandType::Weeds},
      {"Water", LandType::Water},
      {"Wall", LandType::Wall},
      {"Tiberium", LandType::Tiberium},
      {"Cliff", LandType::Cliff},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<InfDeath>> enumMembers<InfDeath>() {
  static constexpr std::array<EnumMember<InfDeath>, 11> kMembers{{
      {"None", InfDeath::None},
      {"Gunfire", InfDeath::Gunfire},
      {"Explode", InfDeath::Explode},
      {"ExplodeAlt", InfDeath::ExplodeAlt},
      {"Fire", InfDeath::Fire},
      {"Electro", InfDeath::Electro},
      {"HeadExplode", InfDeath::HeadExplode},
      {"Nuke", InfDeath::Nuke},
      {"Virus", InfDeath::Virus},
      {"Mutate", InfDeath::Mutate},
      {"Brute", InfDeath::Brute},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<GameModeType>> enumMembers<GameModeType>() {
  static constexpr std::array<EnumMember<GameModeType>, 5> kMembers{{
      {"Battle", GameModeType::Battle},
      {"ManBattle", GameModeType::ManBattle},
      {"FreeForAll", GameModeType::FreeForAll},
      {"Unholy", GameModeType::Unholy},
      {"Cooperative", GameModeType::Cooperative},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<SideType>> enumMembers<SideType>() {
  static constexpr std::array<EnumMember<SideType>, 5> kMembers{{
      {"GDI", SideType::GDI},
      {"Nod", SideType::Nod},
      {"Civilian", SideType::Civilian},
      {"Mutant", SideType::Mutant},
      {"Yuri", SideType::Yuri},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<SuperWeaponType>> enumMembers<SuperWeaponType>() {
  static constexpr std::array<EnumMember<SuperWeaponType>, 12> kMembers{{
      {"MultiMissile", SuperWeaponType::MultiMissile},
      {"IronCurtain", SuperWeaponType::IronCurtain},
      {"LightningStorm", SuperWeaponType::LightningStorm},
      {"ChronoSphere", SuperWeaponType::ChronoSphere},
      {"ChronoWarp", SuperWeaponType::ChronoWarp},
      {"ParaDrop", SuperWeaponType::ParaDrop},
      {"AmerParaDrop", SuperWeaponType::AmerParaDrop},
      {"PsychicDominator", SuperWeaponType::PsychicDominator},
      {"GeneticConverter", SuperWeaponType::GeneticConverter},
      {"PsychicReveal", SuperWeaponType::PsychicReveal},
      {"ForceShield", SuperWeaponType::ForceShield},
      {"SpyPlane", SuperWeaponType::SpyPlane},
  }};
  return asSpan(kMembers);
}

template <>
std::span<const EnumMember<RadarEventType>> enumMembers<RadarEventType>() {
  static constexpr std::array<EnumMember<RadarEventType>, 7> kMembers{{
      {"GenericCombat", RadarEventType::GenericCombat},
      {"GenericNonCombat", RadarEventType::GenericNonCombat},
      {"DropZone", RadarEventType::DropZone},
      {"BaseUnderAttack", RadarEventType::BaseUnderAttack},
      {"HarvesterUnderAttack", RadarEventType::HarvesterUnderAttack},
      {"EnemyObjectSensed", RadarEventType::EnemyObjectSensed},
      {"SuperweaponActivated", RadarEventType::SuperweaponActivated},
  }};
  return asSpan(kMembers);
}

}  // namespace veldrun::rules
