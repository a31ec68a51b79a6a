// Making the players of a match from its lobby options (random choices
// already resolved): the human slots, then the AI slots, each an observer or
// a combatant with its country, colour and start; the neutral player last;
// then the teams' alliances.
#pragma once

namespace veldrun::game {

class Game;

// Throws Error for a choice still random or an index out of range.
void makePlayers(Game& game);

}  // namespace veldrun::game
