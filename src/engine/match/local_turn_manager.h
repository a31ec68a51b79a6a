// The turn manager of a match played on one machine: at each turn the queued
// actions are framed into one batch per player (at most 255 actions and
// 65,535 bytes each; the rest waits for the next turn), the batches into one
// turn, and the turn is read back, decoded and carried out exactly as one
// from a peer would be; then the tick runs. Ticks are paced at the game
// speed in force, or run as fast as the caller asks (headless).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/game/actions/action_queue.h"

namespace veldrun::game {
class Game;
}

namespace veldrun::match {

class LocalTurnManager {
 public:
  // `speedFactor`: the lobby speed's tick-rate factor (1 is 15 ticks per second).
  LocalTurnManager(game::Game& game, double speedFactor);

  game::ActionQueue& queue() { return queue_; }

  // Milliseconds of wall-clock time per turn at the speed in force.
  double getTurnMillis() const;
  // A new speed takes effect at the end of the next turn.
  void setDesiredSpeed(double factor) { desiredSpeed_ = factor; }
  double speed() const { return speed_; }

  // Runs one turn; false (and nothing done) in the error state.
  bool doGameTurn();
  // Runs the turns due `nowMillis` after the first call (paced play).
  int runDueTurns(double nowMillis);

  void setErrorState() { errorState_ = true; }
  bool getErrorState() const { return errorState_; }
  // The framed turn of the last tick (for recording and checks).
  const std::vector<uint8_t>& lastTurn() const { return lastTurn_; }

 private:
  std::vector<uint8_t> frameTurn();

  game::Game& game_;
  game::ActionQueue queue_;
  double speed_;
  double desiredSpeed_;
  bool errorState_ = false;
  std::optional<double> pacingStart_;
  double pacingTurnMillis_ = 0;
  int64_t turnsPaced_ = 0;
  std::vector<uint8_t> lastTurn_;
};

}  // namespace veldrun::match
