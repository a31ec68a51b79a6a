// 32-bit FNV-1a: the hash of the simulation's state and of content caches.
// Bytes are folded one at a time; the sync hash folds whole 32-bit values at once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veldrun {

class Fnv1a32 {
 public:
  static constexpr uint32_t kOffsetBasis = 2166136261u;
  static constexpr uint32_t kPrime = 16777619u;

  // One whole 32-bit value: XOR, then multiply.
  Fnv1a32& addWord(uint32_t value) {
    hash_ = (hash_ ^ value) * kPrime;
    return *this;
  }
  Fnv1a32& addByte(uint8_t value) { return addWord(value); }
  Fnv1a32& addBytes(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) addByte(b);
    return *this;
  }
  Fnv1a32& addBytes(std::string_view bytes) {
    for (char c : bytes) addByte(static_cast<uint8_t>(c));
    return *this;
  }
  // The four little-endian bytes of a value, one at a time.
  Fnv1a32& addWordBytes(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) addByte(static_cast<uint8_t>(value >> shift));
    return *this;
  }
  // The eight little-endian bytes of an IEEE double, one at a time.
  Fnv1a32& addDoubleBytes(double value);

  uint32_t value() const { return hash_; }

 private:
  uint32_t hash_ = kOffsetBasis;
};

uint32_t fnv1a32(std::span<const uint8_t> bytes);

}  // namespace veldrun
