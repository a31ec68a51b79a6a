/*
 * Reads a projectile from its rules section and writes it back out as JSON. Keys that map straight
 * onto a member go through kProjectileFields, which serves both directions. The constructor then
 * derives the remaining values and clamps some of those the table has read, so the JSON shows the
 * adjusted numbers and not the written ones.
 */
#include "engine/rules/combat/projectile_rules.h"

#include <cmath>
#include <limits>

#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

namespace {

// Each entry ties a member and its converter to an ini key and a JSON name. The members rot,
// acceleration, animLength and animRate are absent because the constructor computes them, so
// toJson has to add them by hand; a new computed member needs the same treatment.
const FieldTable<ProjectileRules> kProjectileFields{
    field<&ProjectileRules::iniRot, convert::number>("ROT", "iniRot"),
    field<&ProjectileRules::proximity, convert::boolean>("Proximity", "proximity"),
    field<&ProjectileRules::ranged, convert::boolean>("Ranged", "ranged"),
    field<&ProjectileRules::airburst, convert::boolean>("Airburst", "airburst"),
    field<&ProjectileRules::airburstWeapon, convert::weaponName>("AirburstWeapon", "airburstWeapon"),
    field<&ProjectileRules::cluster, convert::floored>("Cluster", "cluster"),
    field<&ProjectileRules::airburstSpread, convert::number>("AirburstSpread", "airburstSpread"),
    field<&ProjectileRules::aroundTarget, convert::optionalBool<false>>("AroundTarget", "aroundTarget"),
    field<&ProjectileRules::splits, convert::boolean>("Splits", "splits"),
    field<&ProjectileRules::retargetAccuracy, convert::number>("RetargetAccuracy", "retargetAccuracy"),
    field<&ProjectileRules::retargetSelf, convert::boolean>("RetargetSelf", "retargetSelf"),
    field<&ProjectileRules::attachedSystem, convert::text>("AttachedSystem", "attachedSystem"),
    field<&ProjectileRules::arcing, convert::boolean>("Arcing", "arcing"),
    field<&ProjectileRules::courseLockDuration, convert::number>("CourseLockDuration", "courseLockDuration"),
    field<&ProjectileRules::detonationAltitude, convert::number>("DetonationAltitude", "detonationAltitude"),
    field<&ProjectileRules::firersPalette, convert::boolean>("FirersPalette", "firersPalette"),
    field<&ProjectileRules::ballisticScatterMin, convert::optionalNumber>("BallisticScatter.Min",
                                                                          "ballisticScatterMin"),
    field<&ProjectileRules::ballisticScatterMax, convert::optionalNumber>("BallisticScatter.Max",
                                                                          "ballisticScatterMax"),
    field<&ProjectileRules::flakScatter, convert::boolean>("FlakScatter", "flakScatter"),
    field<&ProjectileRules::inaccurate, convert::boolean>("Inaccurate", "inaccurate"),
    field<&ProjectileRules::inviso, convert::boolean>("Inviso", "inviso"),
    field<&ProjectileRules::isAntiAir, convert::boolean>("AA", "isAntiAir"),
    field<&ProjectileRules::isAntiGround, convert::boolean>("AG", "isAntiGround"),
    field<&ProjectileRules::level, convert::boolean>("Level", "level"),
    field<&ProjectileRules::shadow, convert::boolean>("Shadow", "shadow"),
    field<&ProjectileRules::shrapnelWeapon, convert::weaponName>("ShrapnelWeapon", "shrapnelWeapon"),
    field<&ProjectileRules::shrapnelCount, convert::number>("ShrapnelCount", "shrapnelCount"),
    field<&ProjectileRules::vertical, convert::boolean>("Vertical", "vertical"),
    field<&ProjectileRules::subjectToCliffs, convert::boolean>("SubjectToCliffs", "subjectToCliffs"),
    field<&ProjectileRules::subjectToBuildings, convert::boolean>("SubjectToBuildings", "subjectToBuildings"),
    field<&ProjectileRules::solidLevel, convert::floored>("SolidLevel", "solidLevel"),
    field<&ProjectileRules::subjectToFirestorm, convert::boolean>("SubjectToFirestorm", "subjectToFirestorm"),
    field<&ProjectileRules::subjectToTrenches, convert::boolean>("SubjectToTrenches", "subjectToTrenches"),
    field<&ProjectileRules::subjectToElevation, convert::boolean>("SubjectToElevation", "subjectToElevation"),
    field<&ProjectileRules::subjectToWalls, convert::boolean>("SubjectToWalls", "subjectToWalls"),
};

}  // namespace

ProjectileRules::ProjectileRules(const IniSection& section)
    : ObjectRules(ObjectType::Projectile, section, -1) {
  // Must run before the lines below: rot and acceleration depend on iniRot, and a later read would
  // overwrite the clamped values.
  kProjectileFields.read(section, *this);
  rot = iniRotToDegsPerTick(iniRot);
  double written = section.getNumber("Acceleration", 0);
  // A written 0 counts the same as a missing key, while a negative value is kept as it is. Without
  // a usable value, ROT=1 gives infinity and ROT=5 gives 3.
  if (written != 0) {
    acceleration = written;
  } else {
    acceleration = iniRot == 1 ? std::numeric_limits<double>::infinity() : 3;
  }
  // Whole and at least 1: 2.7 becomes 2, and 0.5 floors to 0 and is raised to 1.
  animLength = std::max(1.0, std::floor(section.getNumber("AnimLength", 1)));
  // The sign is dropped before flooring, so -2.5 becomes 2; without that step, any negative rate
  // would end as 1.
  animRate = std::max(1.0, std::floor(std::abs(section.getNumber("AnimRate", 1))));
  // Negative cluster, spread and level values become 0 rather than being rejected.
  cluster = std::max(0.0, cluster);
  airburstSpread = std::max(0.0, airburstSpread);
  // Held to the range 0 to 1, so 1.5 becomes 1.
  retargetAccuracy = clampNumber(retargetAccuracy, 0, 1);
  solidLevel = std::max(0.0, solidLevel);
}

nlohmann::json ProjectileRules::toJson() const {
  // The base supplies the object that the table and the lines after it extend, so a key assigned
  // later replaces an inherited one of the same name.
  nlohmann::json out = ObjectRules::toJson();
  kProjectileFields.dump(*this, out);
  out["rot"] = rot;
  // Acceleration can be infinite, which JSON has no number for, so it goes through numberJson
  // instead of being assigned directly like its neighbours.
  out["acceleration"] = numberJson(acceleration);
  out["animLength"] = animLength;
  out["animRate"] = animRate;
  return out;
}

}  // namespace veldrun::rules
