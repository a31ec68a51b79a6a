// How a player leaves play: its assets removed (or handed to its allies
// when alliances are binding), resignation, being dropped, turning
// observer, and defeat.
#pragma once

#include "engine/game/world/hooks.h"

namespace veldrun::game {

class Game;
class Player;

// Objects go to neutral or are destroyed, as their kind says.
void removeAssets(Game& game, Player& player);
// With binding alliances, the player's objects go to its best-scoring human
// ally and its credits are shared; false when nothing was handed over.
bool handOverAssets(Game& game, Player& player);

void resign(Game& game, Player& player);
void drop(Game& game, Player& player);
void observe(Game& game, Player& player);
// Marks a player defeated at the end check; it stays to watch when others still fight.
void defeat(Game& game, Player& player);

}  // namespace veldrun::game
