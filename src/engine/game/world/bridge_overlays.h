// Which overlays are bridge pieces, by the rules names the games use for
// them: the high bridges' BRIDGE1, BRIDGE2, BRIDGEB1, BRIDGEB2 and the low
// bridges' LOBRDG and LOBRDB series.
#pragma once

#include <string_view>

namespace veldrun::game {

enum class BridgeKind { None, High, Low };

BridgeKind bridgeKindOf(std::string_view overlayName);

}  // namespace veldrun::game
