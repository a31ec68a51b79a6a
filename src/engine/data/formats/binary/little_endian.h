// Little-endian values read straight from a byte span, for decoders that walk
// a file's bytes without a stream. Callers check the bounds first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace veldrun::le {

inline uint16_t u16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

inline uint32_t u32(std::span<const uint8_t> bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

inline int32_t i32(std::span<const uint8_t> bytes, size_t at) { return static_cast<int32_t>(u32(bytes, at)); }

}  // namespace veldrun::le
