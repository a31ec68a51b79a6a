/*
 * Hashes doubles by bit pattern, and byte spans in one call.
 */
#include "common/fnv1a.h"

#include <bit>

namespace veldrun {

Fnv1a32& Fnv1a32::addDoubleBytes(double value) {
  auto bits = std::bit_cast<uint64_t>(value);
  // Shifts fix the byte order whatever the host's; 0.0 and -0.0 hash differently.
  for (int shift = 0; shift < 64; shift += 8) addByte(static_cast<uint8_t>(bits >> shift));
  return *this;
}

uint32_t fnv1a32(std::span<const uint8_t> bytes) {
  return Fnv1a32().addBytes(bytes).value();
}

}  // namespace veldrun
