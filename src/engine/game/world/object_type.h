// The simulation's kinds of objects, numbered as actions, saves and dumps
// store them. The rules database numbers its kinds differently; the two meet
// only through the table in object_type.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/rules/rules_enums.h"

namespace veldrun::game {

using ObjectId = uint32_t;
inline constexpr ObjectId kNoObject = 0;

enum class ObjectType {
  None = 0,
  Aircraft = 1,
  Building = 2,
  Infantry = 3,
  Overlay = 4,
  Smudge = 5,
  Terrain = 6,
  Vehicle = 7,
  Animation = 8,
  Projectile = 9,
  VoxelAnim = 10,
  Debris = 11,
};
inline constexpr int kObjectTypeCount = 12;

std::string_view objectTypeName(ObjectType type);
std::optional<ObjectType> objectTypeFromName(std::string_view name);
// The rules' kind of an object kind, and back.
ObjectType objectTypeOf(rules::ObjectType type);
std::optional<rules::ObjectType> rulesObjectTypeOf(ObjectType type);

bool isTechnoType(ObjectType type);
bool isUnitType(ObjectType type);

}  // namespace veldrun::game
