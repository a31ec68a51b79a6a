// The game's event bus: each event goes first to the subscribers of all
// events, then to those of its type, in the order they subscribed.
// Subscribing returns a handle that unsubscribes when it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/game/world/game_events.h"

namespace veldrun::game {

class EventBus;

class EventSubscription {
 public:
  EventSubscription() = default;
  EventSubscription(EventBus* bus, uint32_t id) : bus_(bus), id_(id) {}
  EventSubscription(EventSubscription&& other) noexcept;
  EventSubscription& operator=(EventSubscription&& other) noexcept;
  ~EventSubscription() { reset(); }
  void reset();
  bool active() const { return bus_ != nullptr; }

 private:
  EventBus* bus_ = nullptr;
  uint32_t id_ = 0;
};

class EventBus {
 public:
  using Handler = std::function<void(const GameEvent&)>;

  [[nodiscard]] EventSubscription subscribeAll(Handler handler);
  [[nodiscard]] EventSubscription subscribe(GameEventType type, Handler handler);
  template <class E, class F>
  [[nodiscard]] EventSubscription on(F&& handler) {
    return subscribe(E::kType,
                     [h = std::forward<F>(handler)](const GameEvent& e) { h(static_cast<const E&>(e)); });
  }

  void raise(const GameEvent& event);

 private:
  friend class EventSubscription;
  struct Subscriber {
    uint32_t id;
    bool all;
    GameEventType type;
    std::shared_ptr<const Handler> handler;
  };
  void unsubscribe(uint32_t id);

  std::vector<Subscriber> subscribers_;
  uint32_t nextId_ = 1;
  int delivering_ = 0;
  bool pendingRemoval_ = false;
};

}  // namespace veldrun::game
