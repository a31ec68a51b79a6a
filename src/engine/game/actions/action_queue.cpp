/*
 * Keeps encoded actions in a deque that is filled at the back and drained whole from the front,
 * with leftovers put back ahead of newer actions.
 */
#include "engine/game/actions/action_queue.h"

#include "engine/game/actions/action_codec.h"

namespace veldrun::game {

// Encoding comes first, so a payload that cannot be written throws before the queue changes.
void ActionQueue::push(const Action& action) {
  push(QueuedAction{action.player, EncodedAction{static_cast<uint8_t>(action.type), encodePayload(action)}});
}

std::vector<QueuedAction> ActionQueue::dequeueAll() {
  std::vector<QueuedAction> all(std::make_move_iterator(queue_.begin()),
                                std::make_move_iterator(queue_.end()));
  queue_.clear();
  return all;
}

void ActionQueue::requeue(std::vector<QueuedAction> actions) {
  // With C waiting, requeueing A and B gives A, B, C.
  queue_.insert(queue_.begin(), std::make_move_iterator(actions.begin()),
                std::make_move_iterator(actions.end()));
}

std::optional<QueuedAction> ActionQueue::dequeueLast() {
  if (queue_.empty()) return std::nullopt;
  QueuedAction last = std::move(queue_.back());
  queue_.pop_back();
  return last;
}

}  // namespace veldrun::game
