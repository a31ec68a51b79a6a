// Alliances between players: which pairs are hostile, when an alliance may
// form (never one that would leave no enemy), the team alliances at set-up
// and the alliance action a player toggles.
#pragma once

#include <utility>
#include <vector>

#include "engine/game/world/hooks.h"

namespace veldrun::game {

class Game;

// Every pair of combatants (i < j in player order) that is not allied.
std::vector<std::pair<PlayerIndex, PlayerIndex>> getHostilePlayers(const Game& game);
// a and b each keep an enemy other than the other.
bool canFormAlliance(const Game& game, PlayerIndex a, PlayerIndex b);
// A human combatant.
bool canRequestAlliance(const Game& game, PlayerIndex p);
bool alliesAllowed(const Game& game);
bool allyChangeAllowed(const Game& game);
bool mustAlly(const Game& game);

// Set-up: players of the same team are allied pairwise. Throws Error when
// a team would leave nobody hostile.
void formTeamAlliances(Game& game);
// The alliance action of `player` towards `other`: request, accept, cancel
// or break, as allowed; anything not allowed is ignored.
void toggleAlliance(Game& game, PlayerIndex player, PlayerIndex other, bool on);

}  // namespace veldrun::game
