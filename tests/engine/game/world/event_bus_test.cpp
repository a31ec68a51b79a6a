// The event bus's order (every-event subscribers first, then the type's, each
// in subscription order) and handles that come and go during delivery.
#include "engine/game/world/event_bus.h"

#include <gtest/gtest.h>

namespace veldrun::game {
namespace {

// Subscribes handlers that write to a shared list, raises events and compares the list with the
// expected order. A subscription lives as long as its handle: resetting the handle, or destroying
// the one it was moved into, ends it. The handles are therefore kept in named locals until the
// last raise that should reach them.
TEST(EventBus, DeliversToAllThenToTheTypeInSubscriptionOrder) {
  EventBus bus;
  std::vector<std::string> heard;
  EventSubscription typed = bus.on<PingLocationEvent>(
      [&](const PingLocationEvent& e) { heard.push_back("ping " + std::to_string(e.tile.rx)); });
  EventSubscription all =
      bus.subscribeAll([&](const GameEvent& e) { heard.push_back(std::string(gameEventTypeName(e.type))); });
  EventSubscription other =
      bus.on<StalemateDetectEvent>([&](const StalemateDetectEvent&) { heard.push_back("stale"); });
  PingLocationEvent ping;
  ping.tile = {5, 6};
  bus.raise(ping);
  EXPECT_EQ(heard, (std::vector<std::string>{"PingLocation", "ping 5"}));
  EXPECT_EQ(gameEventTypeName(GameEventType::AresPreferredTargetingCell), "AresPreferredTargetingCell");
  EXPECT_EQ(static_cast<int>(GameEventType::AresPreferredTargetingCell), 85);
}

TEST(EventBus, HandlesMayUnsubscribeAndSubscribeWhileAnEventIsDelivered) {
  EventBus bus;
  std::vector<std::string> heard;
  // Declared ahead of the first handler because its lambda captures both by reference and changes
  // them during delivery.
  EventSubscription second;
  EventSubscription late;
  EventSubscription first = bus.subscribeAll([&](const GameEvent&) {
    heard.push_back("first");
    second.reset();  // the next handler goes before it is reached
    // The check keeps repeated raises from subscribing again while the handle is active.
    if (!late.active()) late = bus.subscribeAll([&](const GameEvent&) { heard.push_back("late"); });
  });
  second = bus.subscribeAll([&](const GameEvent&) { heard.push_back("second"); });
  bus.raise(StalemateDetectEvent());
  // The removed handler is not called, and the one added during this raise has to wait for the
  // next.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  heard.clear();
  bus.raise(StalemateDetectEvent());
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
  { EventSubscription moved = std::move(late); }
  heard.clear();
  bus.raise(StalemateDetectEvent());
  // The moved handle took the late subscription with it when its scope closed. Whatever the first
  // handler subscribes during this raise is not heard in it.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

}  // namespace
}  // namespace veldrun::game
