// The actions waiting for the next tick, in the order they were pushed,
// each already encoded (as the interface, a bot or the command line made
// it) with the player it is for.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine/game/actions/action.h"
#include "engine/game/actions/action_batch.h"

namespace veldrun::game {

struct QueuedAction {
  PlayerIndex player = kNoPlayer;
  EncodedAction action;
};

class ActionQueue {
 public:
  void push(QueuedAction action) { queue_.push_back(std::move(action)); }
  // Encodes the action first.
  void push(const Action& action);
  // Everything, in push order; the queue is empty afterwards.
  std::vector<QueuedAction> dequeueAll();
  // Puts actions back in front, keeping their order (what did not fit a batch).
  void requeue(std::vector<QueuedAction> actions);
  std::optional<QueuedAction> dequeueLast();
  const QueuedAction* getLast() const { return queue_.empty() ? nullptr : &queue_.back(); }
  void clear() { queue_.clear(); }
  bool empty() const { return queue_.empty(); }
  size_t size() const { return queue_.size(); }

 private:
  std::deque<QueuedAction> queue_;
};

}  // namespace veldrun::game
