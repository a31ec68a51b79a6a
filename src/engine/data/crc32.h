// The standard CRC-32 (IEEE 802.3, reflected polynomial 0xEDB88320). The
// initial value is also the final exclusive-or.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace veldrun {

class Crc32 {
 public:
  static constexpr uint32_t kDefaultInitial = 0xFFFFFFFFu;

  explicit Crc32(uint32_t initial = kDefaultInitial) : initial_(initial), running_(initial) {}

  Crc32& append(std::span<const uint8_t> bytes);
  Crc32& append(std::string_view bytes);
  uint32_t get() const { return running_ ^ initial_; }

  static uint32_t calculateCrc(std::span<const uint8_t> bytes, uint32_t initial = kDefaultInitial);
  static uint32_t calculateCrc(std::string_view bytes, uint32_t initial = kDefaultInitial);

 private:
  uint32_t initial_;
  uint32_t running_;
};

}  // namespace veldrun
