#include "engine/game/game_systems.h"

#include "engine/game/game.h"
#include "engine/game/players/player_upkeep_system.h"
#include "engine/game/players/players_system.h"
#include "engine/game/players/stalemate_system.h"
#include "engine/game/shroud/shroud_system.h"
#include "engine/game/world/world_system.h"

namespace veldrun::game {

namespace {

int humanCount(const Game& game) {
  int humans = 0;
  for (const auto& player : game.players().all()) {
    if (!player->isAi && !player->isNeutral && !player->isObserver) ++humans;
  }
  return humans;
}

}  // namespace

// Every system of the match, once. Within a tick step systems run in this
// order, and the state (hash, dump, capture) lists them in this order too.
// The game-level traits keep their fixed order: power, sell, radar events
// and production before the shroud; radiation, lighting, super-weapon
// effects, disguise and cloak detection, low power and crates after it;
// stalemate detection last.
void registerGameSystems(Game& game) {
  game.addSystem(std::make_unique<WorldSystem>());
  game.addSystem(std::make_unique<PlayersSystem>());
  game.addSystem(std::make_unique<PlayerUpkeepSystem>());
  game.addSystem(std::make_unique<ShroudSystem>(game));
  if (humanCount(game) > 1) game.addSystem(std::make_unique<StalemateSystem>(game));
}

}  // namespace veldrun::game
