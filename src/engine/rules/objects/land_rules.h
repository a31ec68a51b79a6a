// A land type's rules: whether it can be built on and how fast each speed
// type crosses it.
#pragma once

#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/data/formats/ini/ini_section.h"
#include "engine/rules/rules_enums.h"

namespace veldrun::rules {

// The rules section a land type reads ("Rock" for cliffs).
std::string_view landSectionName(LandType land);

struct LandRules {
  LandType land = LandType::Clear;
  bool buildable = false;
  std::array<std::optional<double>, 8> speedModifiers;  // by SpeedType, as written

  LandRules(LandType landType, const IniSection& section);

  bool isBuildable() const { return buildable; }
  // Foot is stopped wherever tracks are; only tracked and wheeled units move
  // at fractional speeds, every other type only tells passable from not.
  double getSpeedModifier(SpeedType speedType) const;
  nlohmann::json toJson() const;
};

}  // namespace veldrun::rules
