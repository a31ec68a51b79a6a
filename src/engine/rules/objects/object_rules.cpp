/*
 * Builds the rules records of map objects from INI sections and writes them back as JSON. The
 * ObjectRules constructor reads the shared keys first, then each derived constructor reads its own
 * table and settles the values that depend on it. The toJson methods follow the same layering: a
 * derived one takes the base object and adds its own members. Two unit conversions for speed and
 * rotation stand apart from the records.
 */
#include "engine/rules/objects/object_rules.h"

#include <algorithm>
#include <cmath>

#include "common/text.h"
#include "engine/rules/combat/armor_registry.h"
#include "engine/rules/field_table.h"
#include "engine/rules/rules_values.h"

namespace veldrun::rules {

// The cap is reached once speed equals the divisor: with 100, speed 50 gives 128, while 120 would
// give 307.2 and is cut to 256. There is no lower bound, so a negative speed stays negative.
double iniSpeedToLeptonsPerTick(double speed, double divisor) {
  return std::min(256.0, 256.0 * speed / divisor);
}

// A full turn is 256 units, so 64 becomes 90 degrees and 8 becomes 11.25.
double iniRotToDegsPerTick(double rotation) {
  return rotation / 256.0 * 360.0;
}

namespace {

// These rows are read for every object type, because each derived constructor runs the base one
// first. A key needed by one type alone belongs in that type's table.
const FieldTable<ObjectRules> kObjectFields{
    field<&ObjectRules::alphaImage, convert::text>("AlphaImage", "alphaImage"),
    field<&ObjectRules::alternateArcticArt, convert::boolean>("AlternateArcticArt", "alternateArcticArt"),
    field<&ObjectRules::alternateTheaterArt, convert::boolean>("AlternateTheaterArt", "alternateTheaterArt"),
    field<&ObjectRules::crushable, convert::boolean>("Crushable", "crushable"),
    field<&ObjectRules::crushSound, convert::text>("CrushSound", "crushSound"),
    field<&ObjectRules::dontScore, convert::boolean>("DontScore", "dontScore"),
    field<&ObjectRules::insignificant, convert::boolean>("Insignificant", "insignificant"),
    field<&ObjectRules::legalTarget, convert::boolean>("LegalTarget", "legalTarget"),
    field<&ObjectRules::noShadow, convert::boolean>("NoShadow", "noShadow"),
    field<&ObjectRules::uiName, convert::text>("UIName", "uiName"),
};

const FieldTable<OverlayRules> kOverlayFields{
    field<&OverlayRules::crate, convert::boolean>("Crate", "crate"),
    field<&OverlayRules::isARock, convert::boolean>("IsARock", "isARock"),
    field<&OverlayRules::isRubble, convert::boolean>("IsRubble", "isRubble"),
    field<&OverlayRules::isVeinholeMonster, convert::boolean>("IsVeinholeMonster", "isVeinholeMonster"),
    field<&OverlayRules::isVeins, convert::boolean>("IsVeins", "isVeins"),
    field<&OverlayRules::land, convert::enumeration<LandType, false>>("Land", "land"),
    field<&OverlayRules::strength, convert::number>("Strength", "strength"),
    field<&OverlayRules::tiberium, convert::boolean>("Tiberium", "tiberium"),
    field<&OverlayRules::wall, convert::boolean>("Wall", "wall"),
    field<&OverlayRules::radarInvisible, convert::boolean>("RadarInvisible", "radarInvisible"),
};

const FieldTable<TerrainRules> kTerrainFields{
    field<&TerrainRules::animationRate, convert::number>("AnimationRate", "animationRate"),
    field<&TerrainRules::animationProbability, convert::number>("AnimationProbability",
                                                                "animationProbability"),
    field<&TerrainRules::gate, convert::boolean>("Gate", "gate"),
    field<&TerrainRules::immune, convert::boolean>("Immune", "immune"),
    field<&TerrainRules::isAnimated, convert::boolean>("IsAnimated", "isAnimated"),
    field<&TerrainRules::spawnsTiberium, convert::boolean>("SpawnsTiberium", "spawnsTiberium"),
    field<&TerrainRules::strength, convert::number>("Strength", "strength"),
    field<&TerrainRules::radarInvisible, convert::boolean>("RadarInvisible", "radarInvisible"),
};

const FieldTable<SmudgeRules> kSmudgeFields{
    field<&SmudgeRules::burn, convert::boolean>("Burn", "burn"),
    field<&SmudgeRules::crater, convert::boolean>("Crater", "crater"),
    field<&SmudgeRules::width, convert::number>("Width", "width"),
    field<&SmudgeRules::height, convert::number>("Height", "height"),
};

// The INI key is spelled "TrailerSeperation" while the member and the JSON name use
// "trailerSeparation". Correcting the key would stop the value from being read out of sections
// that use this spelling.
const FieldTable<VoxelAnimRules> kVoxelAnimFields{
    field<&VoxelAnimRules::damage, convert::number>("Damage", "damage"),
    field<&VoxelAnimRules::damageRadius, convert::number>("DamageRadius", "damageRadius"),
    field<&VoxelAnimRules::duration, convert::number>("Duration", "duration"),
    field<&VoxelAnimRules::elasticity, convert::number>("Elasticity", "elasticity"),
    field<&VoxelAnimRules::expireAnim, convert::text>("ExpireAnim", "expireAnim"),
    field<&VoxelAnimRules::minAngularVelocity, convert::number>("MinAngularVelocity", "minAngularVelocity"),
    field<&VoxelAnimRules::maxAngularVelocity, convert::number>("MaxAngularVelocity", "maxAngularVelocity"),
    field<&VoxelAnimRules::maxXYVel, convert::number>("MaxXYVel", "maxXYVel"),
    field<&VoxelAnimRules::minZVel, convert::number>("MinZVel", "minZVel"),
    field<&VoxelAnimRules::maxZVel, convert::number>("MaxZVel", "maxZVel"),
    field<&VoxelAnimRules::shareTurretData, convert::boolean>("ShareTurretData", "shareTurretData"),
    field<&VoxelAnimRules::shareBodyData, convert::boolean>("ShareBodyData", "shareBodyData"),
    field<&VoxelAnimRules::shareBarrelData, convert::boolean>("ShareBarrelData", "shareBarrelData"),
    field<&VoxelAnimRules::shareSource, convert::text>("ShareSource", "shareSource"),
    field<&VoxelAnimRules::trailerAnim, convert::text>("TrailerAnim", "trailerAnim"),
    field<&VoxelAnimRules::trailerSeparation, convert::number>("TrailerSeperation", "trailerSeparation"),
    field<&VoxelAnimRules::warhead, convert::text>("Warhead", "warhead"),
};

// The occupation bits as a number 0..7.
int occupationBits(const IniSection& section, std::string_view key) {
  // A missing key counts as 7, which sets all three bits.
  int64_t bits = truncateToInteger(section.getNumber(key, 7));
  // The remainder is taken twice because % keeps the sign of its left operand: -1 gives -1, then
  // 7. A value past the range wraps, so 9 becomes 1.
  return static_cast<int>(((bits % 8) + 8) % 8);
}

}  // namespace

// Stores the address of the section, so the section must outlive the record.
ObjectRules::ObjectRules(ObjectType objectType, const IniSection& section, int typeIndex)
    : type(objectType), name(section.name()), index(typeIndex), ini(&section) {
  // Kept in a named variable because trimmedImage is only a view into it.
  std::string image = section.getString("Image");
  std::string_view trimmedImage = text::trim(image);
  // A blank image or the word "null" in any case falls back to the object's own name, so imageName
  // is empty only when the name is.
  imageName =
      trimmedImage.empty() || text::equalsIgnoreCase(trimmedImage, "null") ? name : std::string(trimmedImage);
  // Set before the table is read, so that a Crushable key can override the default for infantry.
  // In the other order this line would overwrite what was read.
  crushable = objectType == ObjectType::Infantry;
  kObjectFields.read(section, *this);
}

nlohmann::json ObjectRules::toJson() const {
  nlohmann::json out{
      {"type", std::string(enumName(type))}, {"name", name}, {"index", index}, {"imageName", imageName}};
  // Derived records add their members to this same object, so a JSON name used here should not be
  // used again in a derived table.
  kObjectFields.dump(*this, out);
  return out;
}

OverlayRules::OverlayRules(const IniSection& section, int typeIndex, const ArmorRegistry& armors)
    : ObjectRules(ObjectType::Overlay, section, typeIndex) {
  kOverlayFields.read(section, *this);
  armor = armors.resolve(section.getString("Armor"));
  // Only the presence of text counts, not its meaning: "no" sets the flag just as "yes" does.
  noUseTileLandType = !section.getString("NoUseTileLandType").empty();
  // Without the key, walls and rocks show on the radar and other overlays are hidden. This has to
  // follow the table read, which fills wall and isARock; an explicit key keeps the value the table
  // gave it.
  if (!section.has("RadarInvisible")) radarInvisible = !(wall || isARock);
}

nlohmann::json OverlayRules::toJson() const {
  nlohmann::json out = ObjectRules::toJson();
  out["armor"] = armor;
  out["noUseTileLandType"] = noUseTileLandType;
  kOverlayFields.dump(*this, out);
  return out;
}

TerrainRules::TerrainRules(const IniSection& section, int typeIndex)
    : ObjectRules(ObjectType::Terrain, section, typeIndex) {
  kTerrainFields.read(section, *this);
  // The two theaters have separate keys, and each falls back to 7 on its own, so setting one does
  // not affect the other.
  snowOccupationBits = occupationBits(section, "SnowOccupationBits");
  temperateOccupationBits = occupationBits(section, "TemperateOccupationBits");
}

nlohmann::json TerrainRules::toJson() const {
  nlohmann::json out = ObjectRules::toJson();
  out["snowOccupationBits"] = snowOccupationBits;
  out["temperateOccupationBits"] = temperateOccupationBits;
  kTerrainFields.dump(*this, out);
  return out;
}

int TerrainRules::getOccupationBits(bool snowTheater) const {
  return snowTheater ? snowOccupationBits : temperateOccupationBits;
}

// Sub-cells 0 and 1 are listed whatever the bits say, and the three bits add 2, 3 and 4 in that
// order. Bits 5 give {0, 1, 2, 4}, and bits 0 still give {0, 1}.
std::vector<int> TerrainRules::getOccupiedSubCells(bool snowTheater) const {
  int bits = getOccupationBits(snowTheater);
  // A shortcut for the default value; the steps below would build the same list.
  if (bits == 7) return {0, 1, 2, 3, 4};
  std::vector<int> cells{0, 1};
  if (bits & 1) cells.push_back(2);
  if (bits & 2) cells.push_back(3);
  if (bits & 4) cells.push_back(4);
  return cells;
}

SmudgeRules::SmudgeRules(const IniSection& section, int typeIndex)
    : ObjectRules(ObjectType::Smudge, section, typeIndex) {
  kSmudgeFields.read(section, *this);
}

nlohmann::json SmudgeRules::toJson() const {
  nlohmann::json out = ObjectRules::toJson();
  kSmudgeFields.dump(*this, out);
  return out;
}

VoxelAnimRules::VoxelAnimRules(const IniSection& section, int typeIndex)
    : ObjectRules(ObjectType::VoxelAnim, section, typeIndex) {
  kVoxelAnimFields.read(section, *this);
  // Limits the value after the table read, since the table stores the number as given: 1.5 becomes
  // 1 and -0.2 becomes 0. The JSON then shows the limited value.
  elasticity = clampNumber(elasticity, 0, 1);
}

nlohmann::json VoxelAnimRules::toJson() const {
  nlohmann::json out = ObjectRules::toJson();
  kVoxelAnimFields.dump(*this, out);
  return out;
}

}  // namespace veldrun::rules
