// The objects as a system: each tick every updatable object runs its
// per-tick traits (in the order objects arrived; objects spawned during the
// step wait for the next tick, objects removed during it are skipped), and
// the state of every object in the world or in limbo, in id order.
#pragma once

#include <vector>

#include "engine/game/game_system.h"
#include "engine/game/world/object_type.h"

namespace veldrun::game {

class GameObject;

class WorldSystem final : public GameSystem {
 public:
  std::string_view stateKey() const override { return "world"; }
  TickStep tickStep() const override { return TickStep::Objects; }
  void tick(Game& game) override;
  void visitState(StateVisitor& v, Game& game) override;

 private:
  void restoreObjects(StateVisitor& v, Game& game);
  static void visitObject(StateVisitor& v, GameObject& object);

  std::vector<ObjectId> snapshot_;  // reused every tick
};

}  // namespace veldrun::game
