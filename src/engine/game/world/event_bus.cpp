/*
 * Delivers events synchronously and lets handlers subscribe, unsubscribe or raise further events
 * meanwhile. Removal during a delivery just marks the entry, and the outermost raise() erases it
 * at the end. Handles keep a raw pointer to the bus, so the bus must stay in place and outlive
 * active handles.
 */
#include "engine/game/world/event_bus.h"

#include <algorithm>

namespace veldrun::game {

EventSubscription::EventSubscription(EventSubscription&& other) noexcept : bus_(other.bus_), id_(other.id_) {
  // Emptied so that the moved-from handle's destructor does not cancel the subscription.
  other.bus_ = nullptr;
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
  if (this != &other) {
    // Drops the subscription held so far, which would otherwise stay on the bus with no handle.
    reset();
    bus_ = other.bus_;
    id_ = other.id_;
    other.bus_ = nullptr;
  }
  return *this;
}

void EventSubscription::reset() {
  if (bus_) bus_->unsubscribe(id_);
  bus_ = nullptr;
}

EventSubscription EventBus::subscribeAll(Handler handler) {
  // Cheer is a filler here: with the flag true, the type is never compared.
  subscribers_.push_back(
      {nextId_, true, GameEventType::Cheer, std::make_shared<const Handler>(std::move(handler))});
  return EventSubscription(this, nextId_++);
}

EventSubscription EventBus::subscribe(GameEventType type, Handler handler) {
  subscribers_.push_back({nextId_, false, type, std::make_shared<const Handler>(std::move(handler))});
  return EventSubscription(this, nextId_++);
}

void EventBus::unsubscribe(uint32_t id) {
  for (Subscriber& s : subscribers_) {
    // Ids start at 1, which leaves 0 free as the mark of a dead entry.
    if (s.id == id) s.id = 0;  // removed once no delivery runs
  }
  pendingRemoval_ = true;
  if (delivering_ == 0) {
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.id == 0; });
    pendingRemoval_ = false;
  }
}

void EventBus::raise(const GameEvent& event) {
  ++delivering_;
  // Subscribers added while delivering hear the next event, not this one.
  const size_t count = subscribers_.size();
  for (int pass = 0; pass < 2; ++pass) {
    const bool all = pass == 0;
    for (size_t i = 0; i < count; ++i) {
      // Tested at each step, so a handler unsubscribed earlier in this delivery is no longer
      // called.
      if (subscribers_[i].id == 0 || subscribers_[i].all != all) continue;
      if (!all && subscribers_[i].type != event.type) continue;
      // Held on to: the handler may subscribe, which can move the list.
      const std::shared_ptr<const Handler> handler = subscribers_[i].handler;
      (*handler)(event);
    }
  }
  // A nested raise() must not erase, since the outer loop still relies on its index and count.
  if (--delivering_ == 0 && pendingRemoval_) {
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.id == 0; });
    pendingRemoval_ = false;
  }
}

}  // namespace veldrun::game
