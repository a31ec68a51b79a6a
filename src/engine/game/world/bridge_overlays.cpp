/*
 * Classifies an overlay name without regard to case: a high bridge must match a whole name, a low
 * one just a prefix.
 */
#include "engine/game/world/bridge_overlays.h"

#include "common/text.h"

namespace veldrun::game {

BridgeKind bridgeKindOf(std::string_view name) {
  for (std::string_view high : {"BRIDGE1", "BRIDGE2", "BRIDGEB1", "BRIDGEB2"}) {
    if (text::equalsIgnoreCase(name, high)) return BridgeKind::High;
  }
  for (std::string_view low : {"LOBRDG", "LOBRDB"}) {
    // Something must follow the prefix: "LOBRDG1" is Low, "LOBRDG" alone is None.
    if (name.size() > low.size() && text::equalsIgnoreCase(name.substr(0, low.size()), low))
      return BridgeKind::Low;
  }
  return BridgeKind::None;
}

}  // namespace veldrun::game
