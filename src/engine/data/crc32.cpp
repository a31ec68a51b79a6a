/*
 * Computes a CRC-32 incrementally on top of zlib, so data fed in several appends gives the same
 * result as one pass. The static helpers run a temporary object over a single block.
 */
#include "engine/data/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace veldrun {

Crc32& Crc32::append(std::span<const uint8_t> bytes) {
  // zlib's crc32 starts from and ends with ~value; undo both so the running
  // register is ours.
  uLong crc = running_ ^ 0xFFFFFFFFu;
  const uint8_t* data = bytes.data();
  size_t left = bytes.size();
  // zlib takes a uInt length, so longer input goes in pieces. Empty input skips the loop, and the
  // two inversions cancel out, leaving running_ unchanged.
  while (left > 0) {
    uInt chunk = static_cast<uInt>(std::min<size_t>(left, std::numeric_limits<uInt>::max()));
    crc = ::crc32(crc, data, chunk);
    data += chunk;
    left -= chunk;
  }
  running_ = static_cast<uint32_t>(crc) ^ 0xFFFFFFFFu;
  return *this;
}

Crc32& Crc32::append(std::string_view bytes) {
  return append({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

uint32_t Crc32::calculateCrc(std::span<const uint8_t> bytes, uint32_t initial) {
  return Crc32(initial).append(bytes).get();
}

uint32_t Crc32::calculateCrc(std::string_view bytes, uint32_t initial) {
  return Crc32(initial).append(bytes).get();
}

}  // namespace veldrun
