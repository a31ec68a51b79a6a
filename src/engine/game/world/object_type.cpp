/*
 * Translates object kinds to and from their names and the rules database's kinds, and sorts them
 * into technos and units. Names are found by position in one table, rules kinds by a search
 * through a table of pairs that serves both directions.
 */
#include "engine/game/world/object_type.h"

#include <array>

#include "common/text.h"

namespace veldrun::game {

namespace {

// The position of a name is the number of its ObjectType, so the order must follow the enum:
// "Vehicle" stands at 7.
constexpr std::array<std::string_view, kObjectTypeCount> kNames = {
    "None",    "Aircraft", "Building",  "Infantry",   "Overlay",   "Smudge",
    "Terrain", "Vehicle",  "Animation", "Projectile", "VoxelAnim", "Debris",
};

struct KindPair {
  rules::ObjectType rulesType;
  ObjectType type;
};

// Every kind the rules database has, with ours.
constexpr std::array<KindPair, 10> kKinds = {{
    {rules::ObjectType::Building, ObjectType::Building},
    {rules::ObjectType::Infantry, ObjectType::Infantry},
    {rules::ObjectType::Vehicle, ObjectType::Vehicle},
    {rules::ObjectType::Aircraft, ObjectType::Aircraft},
    {rules::ObjectType::Terrain, ObjectType::Terrain},
    {rules::ObjectType::Overlay, ObjectType::Overlay},
    {rules::ObjectType::Smudge, ObjectType::Smudge},
    {rules::ObjectType::VoxelAnim, ObjectType::VoxelAnim},
    {rules::ObjectType::Animation, ObjectType::Animation},
    {rules::ObjectType::Projectile, ObjectType::Projectile},
}};

}  // namespace

std::string_view objectTypeName(ObjectType type) {
  const int index = static_cast<int>(type);
  // A number outside the enum reads as "None" instead of running past the table.
  return index >= 0 && index < kObjectTypeCount ? kNames[static_cast<size_t>(index)] : kNames[0];
}

std::optional<ObjectType> objectTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The text "none" matches too and gives ObjectType::None, which differs from the empty result
    // for an unknown name.
    if (text::equalsIgnoreCase(kNames[i], name)) return static_cast<ObjectType>(i);
  }
  return std::nullopt;
}

ObjectType objectTypeOf(rules::ObjectType type) {
  for (const KindPair& pair : kKinds) {
    if (pair.rulesType == type) return pair.type;
  }
  return ObjectType::None;
}

std::optional<rules::ObjectType> rulesObjectTypeOf(ObjectType type) {
  for (const KindPair& pair : kKinds) {
    if (pair.type == type) return pair.rulesType;
  }
  // None and Debris have no row and end here.
  return std::nullopt;
}

bool isTechnoType(ObjectType type) {
  return type == ObjectType::Building || isUnitType(type);
}

bool isUnitType(ObjectType type) {
  return type == ObjectType::Infantry || type == ObjectType::Vehicle || type == ObjectType::Aircraft;
}

}  // namespace veldrun::game
