// Per-player upkeep each tick: the cheer cooldown runs down, and ore stored
// in silos turns into credits at the silos' rate. The rate scales with the
// match's speed setting from the lobby, never with the speed in force
// (pausing or a replay's speed must not change what the simulation does).
#pragma once

#include "engine/game/game_system.h"

namespace veldrun::game {

class PlayerUpkeepSystem final : public GameSystem {
 public:
  std::string_view stateKey() const override { return "playerUpkeep"; }
  TickStep tickStep() const override { return TickStep::PlayerUpkeep; }
  void tick(Game& game) override;
  // Holds nothing of its own: what it changes is the players' state.
  void visitState(StateVisitor&, Game&) override {}
};

}  // namespace veldrun::game
