// The end check: which combatants are defeated (nothing significant left,
// or in a short game no building and no base unit; everyone once a
// stalemate has run out), and whether the match is over (no hostile pair
// left in a lobby of more than one player). Only simulation state decides:
// which player sits at this machine never does.
#pragma once

namespace veldrun::game {

class Game;

void checkEndConditions(Game& game);

}  // namespace veldrun::game
