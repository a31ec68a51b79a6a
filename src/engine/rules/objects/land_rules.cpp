/*
 * Reads a land type's build flag and speed modifiers, and works out the effective modifiers on
 * request.
 */
#include "engine/rules/objects/land_rules.h"

#include "engine/rules/json_support.h"

namespace veldrun::rules {

std::string_view landSectionName(LandType land) {
  return land == LandType::Cliff ? enumName(LandType::Rock) : enumName(land);
}

LandRules::LandRules(LandType landType, const IniSection& section) : land(landType) {
  buildable = section.getBool("Buildable", false);
  for (const IniEnumMember& member : enumTable<SpeedType>()) {
    // Absent keys stay unset and later count as 1. Member values index the array, so they must
    // stay below 8.
    if (section.has(member.name)) {
      speedModifiers[static_cast<size_t>(member.value)] = section.getNumber(member.name, 1);
    }
  }
}

double LandRules::getSpeedModifier(SpeedType speedType) const {
  auto given = [&](SpeedType type) { return speedModifiers[static_cast<size_t>(type)].value_or(1); };
  if (speedType == SpeedType::Foot && given(SpeedType::Track) == 0) return 0;
  double modifier = given(speedType);
  // A given 0.5 stays 0.5 for Track and Wheel but becomes 1 for Hover; 0 stays 0.
  if (speedType != SpeedType::Track && speedType != SpeedType::Wheel && modifier > 0) return 1;
  return modifier;
}

nlohmann::json LandRules::toJson() const {
  nlohmann::json modifiers = nlohmann::json::object();
  for (const IniEnumMember& member : enumTable<SpeedType>()) {
    // Writes the effective modifier, not the stored one.
    modifiers[std::string(member.name)] = getSpeedModifier(static_cast<SpeedType>(member.value));
  }
  return {{"land", land}, {"buildable", buildable}, {"speedModifiers", modifiers}};
}

}  // namespace veldrun::rules
