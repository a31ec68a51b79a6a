/*
 * Packs encoded actions into a player's batch and batches into a turn, and takes both apart again.
 * BatchWriter gathers actions until finish hands over the bytes and resets it; writeTurn then
 * wraps finished batches with their player numbers. Reading goes the other way, readTurn first and
 * readBatch on a batch it returned, both through one strict parser.
 */
#include "engine/game/actions/action_batch.h"

#include "common/error.h"

namespace veldrun::game {

namespace {

void putU16(std::vector<uint8_t>& out, size_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

size_t u16At(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | size_t{bytes[at + 1]} << 8;
}

// Batches and turns share one layout: u8 count, then per record u8 tag,
// u16 length and the bytes. Nothing unless the bytes are exactly that.
template <class Record, uint8_t Record::*Tag, std::vector<uint8_t> Record::*Bytes>
std::optional<std::vector<Record>> readFramed(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  const size_t count = bytes[0];
  std::vector<Record> records(count);
  size_t at = 1;
  for (Record& record : records) {
    // `at` never passes the end, so the subtraction cannot wrap. For the bytes 1, 9, 2, 0, 5, 6
    // the tag is 9, the length 2, and `at` goes from 1 to 4 to 6, the end.
    if (bytes.size() - at < 3) return std::nullopt;
    record.*Tag = bytes[at];
    const size_t length = u16At(bytes, at + 1);
    at += 3;
    if (bytes.size() - at < length) return std::nullopt;
    (record.*Bytes)
        .assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  if (at != bytes.size()) return std::nullopt;
  return records;
}

}  // namespace

bool BatchWriter::add(const EncodedAction& action) {
  if (count_ >= kMaxBatchActions || action.payload.size() > kMaxBatchBytes) return false;
  // The 3 covers the type byte and the two length bytes; with the count byte, an empty writer
  // takes a payload of at most 65,531 bytes.
  if (bytes_.size() + 3 + action.payload.size() > kMaxBatchBytes) return false;
  bytes_.push_back(action.type);
  putU16(bytes_, action.payload.size());
  bytes_.insert(bytes_.end(), action.payload.begin(), action.payload.end());
  bytes_[0] = static_cast<uint8_t>(++count_);
  return true;
}

std::vector<uint8_t> BatchWriter::finish() {
  // Type 0 without a payload is NoAction, so the batch becomes 1, 0, 0, 0.
  if (count_ == 0) add(EncodedAction{});
  std::vector<uint8_t> out = std::move(bytes_);
  // The count byte must be back in place, since add writes to bytes_[0].
  bytes_ = {0};
  count_ = 0;
  return out;
}

std::optional<std::vector<EncodedAction>> readBatch(std::span<const uint8_t> bytes) {
  return readFramed<EncodedAction, &EncodedAction::type, &EncodedAction::payload>(bytes);
}

std::vector<uint8_t> writeTurn(const std::vector<PlayerBatch>& batches) {
  if (batches.size() > 255) throw Error("A turn holds at most 255 players");
  std::vector<uint8_t> out{static_cast<uint8_t>(batches.size())};
  for (const PlayerBatch& batch : batches) {
    if (batch.batch.size() > kMaxBatchBytes) throw Error("Maximum payload data size exceeded");
    out.push_back(batch.player);
    putU16(out, batch.batch.size());
    out.insert(out.end(), batch.batch.begin(), batch.batch.end());
  }
  return out;
}

std::optional<std::vector<PlayerBatch>> readTurn(std::span<const uint8_t> bytes) {
  return readFramed<PlayerBatch, &PlayerBatch::player, &PlayerBatch::batch>(bytes);
}

}  // namespace veldrun::game
