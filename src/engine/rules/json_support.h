// JSON forms of the value types the rules records use: an unset optional is
// null, enumerations are their member names.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/rules/rules_enums.h"

namespace nlohmann {

template <class T>
struct adl_serializer<std::optional<T>> {
  static void to_json(json& out, const std::optional<T>& value) {
    if (value) {
      out = *value;
    } else {
      out = nullptr;
    }
  }
  static void from_json(const json& in, std::optional<T>& value) {
    if (in.is_null()) {
      value.reset();
    } else {
      value = in.get<T>();
    }
  }
};

}  // namespace nlohmann

namespace veldrun::rules {

// Enumerations serialise by member name; these overloads are more specific
// than the library's own (which would write the underlying number).
#define VELDRUN_RULES_ENUM_JSON(Enum)                                                             \
  template <class Json>                                                                           \
  void to_json(Json& out, const Enum& value) {                                                    \
    out = std::string(enumName(value));                                                           \
  }                                                                                               \
  template <class Json>                                                                           \
  void from_json(const Json& in, Enum& value) {                                                   \
    if (auto parsed = enumFromName<Enum>(in.template get<std::string>(), false)) value = *parsed; \
  }

VELDRUN_RULES_ENUM_JSON(ObjectType)
VELDRUN_RULES_ENUM_JSON(BuildCat)
VELDRUN_RULES_ENUM_JSON(FactoryType)
VELDRUN_RULES_ENUM_JSON(LandTargeting)
VELDRUN_RULES_ENUM_JSON(NavalTargeting)
VELDRUN_RULES_ENUM_JSON(LocomotorType)
VELDRUN_RULES_ENUM_JSON(SpeedType)
VELDRUN_RULES_ENUM_JSON(MovementZone)
VELDRUN_RULES_ENUM_JSON(VeteranAbility)
VELDRUN_RULES_ENUM_JSON(VhpScan)
VELDRUN_RULES_ENUM_JSON(PipColor)
VELDRUN_RULES_ENUM_JSON(LandType)
VELDRUN_RULES_ENUM_JSON(InfDeath)
VELDRUN_RULES_ENUM_JSON(GameModeType)
VELDRUN_RULES_ENUM_JSON(SideType)
VELDRUN_RULES_ENUM_JSON(SuperWeaponType)
VELDRUN_RULES_ENUM_JSON(RadarEventType)

#undef VELDRUN_RULES_ENUM_JSON

}  // namespace veldrun::rules
