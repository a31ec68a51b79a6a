// The map shroud as a game trait: one MapShroud per player (the neutral
// player has none; observers see everything). Objects reveal around
// themselves for their owner and its allies when they appear, move to
// another tile or change hands; the collected reveals apply once per tick.
#pragma once

#include <memory>
#include <vector>

#include "engine/game/game_system.h"
#include "engine/game/shroud/map_shroud.h"
#include "engine/game/world/hooks.h"

namespace veldrun::game {

class ShroudSystem final : public GameSystem,
                           public SpawnHook,
                           public TileChangeHook,
                           public OwnerChangeHook {
 public:
  explicit ShroudSystem(Game& game);

  // The player's shroud, or null (the neutral player).
  MapShroud* shroudOf(PlayerIndex player) const;
  void revealAll(PlayerIndex player);
  // Reveals around the object for its owner and the owner's allies.
  void revealFrom(const GameObject& object, Game& game);

  std::string_view stateKey() const override { return "shroud"; }
  TickStep tickStep() const override { return TickStep::GameTraits; }
  void tick(Game& game) override;
  void visitState(StateVisitor& v, Game& game) override;

  void onSpawn(GameObject& object, Game& game) override { revealFrom(object, game); }
  void onTileChange(GameObject& object, TileCoords, Game& game) override { revealFrom(object, game); }
  void onOwnerChange(GameObject& object, PlayerIndex, Game& game) override { revealFrom(object, game); }

 private:
  std::vector<std::unique_ptr<MapShroud>> shrouds_;  // by player index
};

}  // namespace veldrun::game
