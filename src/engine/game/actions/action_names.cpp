/*
 * Maps order, queue and queue-update names to numbers and order numbers back to names, a number
 * being the position of its name in a constant table.
 */
#include "engine/game/actions/action_names.h"

#include <array>

#include "common/text.h"

namespace veldrun::game {

namespace {

// Position is the number, so inserting or moving an entry renumbers others: "Attack" is 2 only
// because two names stand before it.
constexpr std::array<std::string_view, 20> kOrderTypes = {
    "Move",    "ForceMove", "Attack",  "ForceAttack",    "AttackMove", "Guard",       "GuardArea",
    "Capture", "Occupy",    "Deploy",  "DeploySelected", "Stop",       "Cheer",       "Dock",
    "Gather",  "Repair",    "Scatter", "EnterTransport", "PlaceBomb",  "DetonateBomb"};
constexpr std::array<std::string_view, 6> kQueueTypes = {"Structures", "Armory",    "Infantry",
                                                         "Vehicles",   "Aircrafts", "Ships"};
constexpr std::array<std::string_view, 5> kQueueUpdates = {"Add", "Cancel", "Pause", "Resume", "AddNext"};

// Scans in order ignoring case, so "forcemove" in the order table gives 1; a name not in the table
// gives nullopt.
template <size_t N>
std::optional<int> indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (text::equalsIgnoreCase(names[i], name)) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> orderTypeFromName(std::string_view name) {
  return indexOf(kOrderTypes, name);
}
// A number outside 0..19 gives an empty view; negatives are ruled out before the cast to size_t.
std::string_view orderTypeName(int number) {
  return number >= 0 && number < static_cast<int>(kOrderTypes.size())
             ? kOrderTypes[static_cast<size_t>(number)]
             : std::string_view();
}
std::optional<int> queueTypeFromName(std::string_view name) {
  return indexOf(kQueueTypes, name);
}
std::optional<int> queueUpdateFromName(std::string_view name) {
  return indexOf(kQueueUpdates, name);
}

}  // namespace veldrun::game
