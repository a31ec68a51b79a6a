// Carrying out a checked action for its player. Nothing here throws: an
// action naming an unknown player, object or tile is ignored with a
// warning, and every action ends up counted as applied or rejected.
#pragma once

#include <span>

#include "engine/game/actions/action.h"

namespace veldrun::game {

class Game;

// Decodes one framed action for `player` and carries it out.
void processEncodedAction(Game& game, PlayerIndex player, int typeNumber, std::span<const uint8_t> payload);
void processAction(Game& game, const Action& action);

}  // namespace veldrun::game
