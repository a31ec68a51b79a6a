// Stalemate detection, present only when more than one human plays: ten
// minutes of game time without activity raise the warning; ten more end
// the match for everyone at the next end check. Activity is credit income
// while owning a factory, a unit produced, a building (not a wall) placed,
// a significant building lost, or a building changing hands.
#pragma once

#include <vector>

#include "engine/game/game_system.h"
#include "engine/game/world/event_bus.h"
#include "engine/game/world/hooks.h"

namespace veldrun::game {

class StalemateSystem final : public GameSystem, public DestroyHook, public OwnerChangeHook {
 public:
  static constexpr int32_t kCountdownTicks = 9000;

  explicit StalemateSystem(Game& game);

  bool isStale() const { return stale_; }
  int32_t countdown() const { return countdown_; }
  // Stale and the second countdown done: everyone loses.
  bool hasRunOut() const { return stale_ && countdown_ == 0; }

  std::string_view stateKey() const override { return "stalemate"; }
  TickStep tickStep() const override { return TickStep::GameTraits; }
  void tick(Game& game) override;
  void visitState(StateVisitor& v, Game& game) override;

  void onDestroy(GameObject& object, Game& game, const AttackerInfo* attacker, bool total) override;
  void onOwnerChange(GameObject& object, PlayerIndex previousOwner, Game& game) override;

 private:
  void activity();
  void sampleCredits(Game& game);

  int32_t countdown_ = kCountdownTicks;
  bool stale_ = false;
  std::vector<double> credits_;  // last seen, by player index
  EventSubscription placed_;
  EventSubscription produced_;
};

}  // namespace veldrun::game
