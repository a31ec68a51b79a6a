// The action payloads as bytes (little-endian; tiles as two u16, text one
// byte per character ending in a zero byte). Decoding checks every length,
// count and enumeration and gives either a checked action or the reason it
// was rejected: it never throws, whatever the bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/game/actions/action.h"

namespace veldrun::game {

struct RejectedAction {
  int typeNumber = 0;
  std::string reason;
};

using DecodedAction = std::variant<Action, RejectedAction>;

// Throws Error for a payload that cannot be written (a debug command of an
// unknown kind, more than 128 selected ids are cut to 128 instead).
std::vector<uint8_t> encodePayload(const Action& action);
// The player is left unset: the framing knows it.
DecodedAction decodeAction(int typeNumber, std::span<const uint8_t> payload);

// The one-line log text of an action.
std::string describeAction(const Action& action);

}  // namespace veldrun::game
