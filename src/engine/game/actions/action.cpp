/*
 * Translates action types between their number, their name and the enum. One name table, indexed
 * by the enum's value, serves both printing and parsing, so the two cannot drift apart. Unknown or
 * out-of-range input gives an empty result, not an exception.
 */
#include "engine/game/actions/action.h"

#include <array>

#include "common/text.h"

namespace veldrun::game {

namespace {

// The position is the ActionType value, so the order must follow the enum: SelectUnits is 8 and
// sits at index 8. A new type needs its name here and a higher kActionTypeCount; a missing name
// would leave an empty entry.
constexpr std::array<std::string_view, kActionTypeCount> kNames = {"NoAction",
                                                                   "DropPlayer",
                                                                   "ObserveGame",
                                                                   "ResignGame",
                                                                   "DebugCommand",
                                                                   "PlaceBuilding",
                                                                   "SellObject",
                                                                   "ToggleRepair",
                                                                   "SelectUnits",
                                                                   "OrderUnits",
                                                                   "UpdateQueue",
                                                                   "ToggleAlliance",
                                                                   "ActivateSuperWeapon",
                                                                   "PingLocation",
                                                                   "DetonateIvanBombs",
                                                                   "DeactivateSuperWeapon"};

}  // namespace

std::string_view actionTypeName(ActionType type) {
  const size_t index = static_cast<size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<ActionType> actionTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (text::equalsIgnoreCase(kNames[i], name)) return static_cast<ActionType>(i);
  }
  return std::nullopt;
}

std::optional<ActionType> actionTypeFromNumber(int number) {
  // Checked before the cast because the enum is a uint8_t: 256 would otherwise wrap to 0 and pass
  // as NoAction.
  if (number < 0 || number >= kActionTypeCount) return std::nullopt;
  return static_cast<ActionType>(number);
}

}  // namespace veldrun::game
