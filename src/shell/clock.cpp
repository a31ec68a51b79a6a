/*
 * Reads the system clock, testing the sign before the cast because a negative count would wrap to
 * a huge unsigned value.
 */
#include "shell/clock.h"

#include <chrono>

namespace veldrun::shell {

uint64_t nanosecondsSinceEpoch() {
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return since.count() < 0 ? 0 : static_cast<uint64_t>(since.count());
}

}  // namespace veldrun::shell
