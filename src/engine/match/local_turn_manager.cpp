/*
 * Runs a local match in turns: queued actions are framed into bytes, decoded again and applied,
 * and then the game is updated once. runDueTurns() works out from the clock how many turns to run
 * and leaves each to doGameTurn(). Actions that do not fit into a turn go back to the queue for a
 * later one.
 */
#include "engine/match/local_turn_manager.h"

#include <cmath>
#include <map>

#include "common/numbers.h"
#include "engine/game/actions/action_processing.h"
#include "engine/game/game.h"
#include "engine/game/game_speed.h"

namespace veldrun::match {

using game::BatchWriter;
using game::PlayerBatch;
using game::QueuedAction;

LocalTurnManager::LocalTurnManager(game::Game& game, double speedFactor)
    : game_(game), speed_(speedFactor), desiredSpeed_(speedFactor) {}

double LocalTurnManager::getTurnMillis() const {
  return 1000.0 / (speed_ * BASE_TICKS_PER_SECOND);
}

std::vector<uint8_t> LocalTurnManager::frameTurn() {
  std::map<game::PlayerIndex, BatchWriter> writers;
  std::vector<QueuedAction> deferred;
  for (QueuedAction& queued : queue_.dequeueAll()) {
    // The framed turn holds a player as one byte, so 256 would be cast to 0 and act for another
    // player.
    const bool known = queued.player >= 0 && queued.player < 256;
    if (!known) {
      game_.diagnostics().warnOnce(
          "turn-player",
          "Dropped an action for player " + std::to_string(queued.player) + ", who cannot be framed");
      ++game_.diagnostics().actionsRejected;
      continue;
    }
    // Once one of a player's actions waits, the rest of that player's wait too, in order.
    bool waiting = false;
    for (const QueuedAction& held : deferred) waiting = waiting || held.player == queued.player;
    if (waiting || !writers[queued.player].add(queued.action)) deferred.push_back(std::move(queued));
  }
  queue_.requeue(std::move(deferred));
  std::vector<PlayerBatch> batches;
  for (auto& [player, writer] : writers) {
    batches.push_back({static_cast<uint8_t>(player), writer.finish()});
  }
  return game::writeTurn(batches);
}

bool LocalTurnManager::doGameTurn() {
  if (errorState_) return false;
  if (game_.status() != game::GameStatus::Ended) {
    lastTurn_ = frameTurn();
    // Read back as a peer's turn would be: the same decoding for every source.
    if (std::optional<std::vector<PlayerBatch>> turn = game::readTurn(lastTurn_)) {
      for (const PlayerBatch& batch : *turn) {
        std::optional<std::vector<game::EncodedAction>> actions = game::readBatch(batch.batch);
        if (!actions) continue;
        for (const game::EncodedAction& action : *actions)
          game::processEncodedAction(game_, batch.player, action.type, action.payload);
      }
    }
  }
  // Runs after the turn's actions are applied, and also once the match has ended.
  game_.update();
  // A wanted speed that is zero, negative or not finite is ignored, and the old one stays.
  if (desiredSpeed_ != speed_ && desiredSpeed_ > 0 && std::isfinite(desiredSpeed_)) speed_ = desiredSpeed_;
  return true;
}

int LocalTurnManager::runDueTurns(double nowMillis) {
  const double turnMillis = getTurnMillis();
  if (!pacingStart_ || pacingTurnMillis_ != turnMillis) {
    // A new speed restarts the pacing, so it never brings a burst of turns.
    pacingStart_ = nowMillis;
    pacingTurnMillis_ = turnMillis;
    turnsPaced_ = 0;
    return 0;
  }
  // Counted from the start of pacing, so rounding does not add up: with turns of 50 ms, 175 ms in,
  // floor(3.5) = 3 turns are due, less those already run.
  const int64_t due =
      num::saturatingCast<int64_t>(std::floor((nowMillis - *pacingStart_) / turnMillis)) - turnsPaced_;
  int ran = 0;
  for (int64_t i = 0; i < due; ++i) {
    if (!doGameTurn()) break;
    ++turnsPaced_;
    ++ran;
  }
  return ran;
}

}  // namespace veldrun::match
