// The one list of the game's systems, in tick and hash order.
#pragma once

namespace veldrun::game {

class Game;

void registerGameSystems(Game& game);

}  // namespace veldrun::game
