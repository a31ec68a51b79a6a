// The framing of the action stream. One player's batch for one tick: u8
// count, then per action u8 type, u16 payload length and the payload. A
// turn (several players' batches): u8 player count, then per player u8
// player number, u16 batch length and the batch. A batch holds at most 255
// actions and 65,535 bytes; what does not fit waits for the next tick.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veldrun::game {

inline constexpr size_t kMaxBatchActions = 255;
inline constexpr size_t kMaxBatchBytes = 65535;

// An action as the stream carries it, its payload not yet decoded.
struct EncodedAction {
  uint8_t type = 0;
  std::vector<uint8_t> payload;
  friend bool operator==(const EncodedAction&, const EncodedAction&) = default;
};

class BatchWriter {
 public:
  // False (and nothing added) when the action would not fit.
  bool add(const EncodedAction& action);
  bool empty() const { return count_ == 0; }
  // An empty batch goes out as one NoAction.
  std::vector<uint8_t> finish();

 private:
  std::vector<uint8_t> bytes_{0};
  size_t count_ = 0;
};

// Nothing when the bytes are not exactly one well-formed batch.
std::optional<std::vector<EncodedAction>> readBatch(std::span<const uint8_t> bytes);

struct PlayerBatch {
  uint8_t player = 0;
  std::vector<uint8_t> batch;
  friend bool operator==(const PlayerBatch&, const PlayerBatch&) = default;
};

// Throws Error for more than 255 players or a batch over the limit.
std::vector<uint8_t> writeTurn(const std::vector<PlayerBatch>& batches);
std::optional<std::vector<PlayerBatch>> readTurn(std::span<const uint8_t> bytes);

}  // namespace veldrun::game
