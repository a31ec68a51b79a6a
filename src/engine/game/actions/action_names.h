// The names actions use for order types and production queues, in their
// numbered order.
#pragma once

#include <optional>
#include <string_view>

namespace veldrun::game {

// Move, ForceMove, Attack, ... DetonateBomb: numbers 0..19.
std::optional<int> orderTypeFromName(std::string_view name);
std::string_view orderTypeName(int number);
// Structures, Armory, Infantry, Vehicles, Aircrafts, Ships: numbers 0..5.
std::optional<int> queueTypeFromName(std::string_view name);
// Add, Cancel, Pause, Resume, AddNext: numbers 0..4.
std::optional<int> queueUpdateFromName(std::string_view name);

}  // namespace veldrun::game
