// JSON forms of the value types the rules records use: an unset optional is
// null, enumerations are their member names.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <type_traits>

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

template <class E>
  requires std::is_enum_v<E>
void to_json(nlohmann::json& out, E value) {
  out = std::string(enumName(value));
}
template <class E>
  requires std::is_enum_v<E>
void from_json(const nlohmann::json& in, E& value) {
  if (std::optional<E> parsed = enumFromName<E>(in.get<std::string>(), false)) value = *parsed;
}

}  // namespace veldrun::rules
