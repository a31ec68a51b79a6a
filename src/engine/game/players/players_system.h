// The players and their alliances as a system: their state, and the end
// check, run at most once per 1000 ms of game time until the match ends.
#pragma once

#include "engine/game/game_system.h"

namespace veldrun::game {

class PlayersSystem final : public GameSystem {
 public:
  static constexpr double kEndCheckIntervalMillis = 1000;

  std::string_view stateKey() const override { return "players"; }
  TickStep tickStep() const override { return TickStep::EndCheck; }
  void tick(Game& game) override;
  void visitState(StateVisitor& v, Game& game) override;

 private:
  std::optional<double> lastEndCheck_;
};

}  // namespace veldrun::game
