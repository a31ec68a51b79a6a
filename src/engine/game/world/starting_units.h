// Each combatant's starting units: its base unit on its start tile, then a
// budget of the lobby's unit count spent on the types it may own (vehicles
// first), placed around the start by compass finders.
#pragma once

namespace veldrun::game {

class Game;

// The most starting units one player gets, whatever the lobby asks for.
inline constexpr int kMaxStartingUnits = 100;

void placeStartingUnits(Game& game);

}  // namespace veldrun::game
