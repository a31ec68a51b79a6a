// Locomotors: the class identifiers of the rules' `Locomotor` key, the
// default speed type each implies, and the speed divisor it moves with.
#pragma once

#include <optional>
#include <string_view>

#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

// The locomotor named by a class identifier (compared case-insensitively).
std::optional<LocomotorType> locomotorFromClassId(std::string_view classId);

// The speed type a locomotor implies for an object type; none for a statue.
std::optional<SpeedType> defaultSpeedType(LocomotorType locomotor, ObjectType type, bool consideredAircraft,
                                          bool crusher);

// 65 for the ground locomotors that move by the vehicle rules, else 100.
double speedDivisor(LocomotorType locomotor);

}  // namespace veldrun::rules
