/*
 * Draws import tokens from the clock, with a process-wide atomic keeping the last number so that
 * concurrent callers each get a different one.
 */
#include "shell/mod_import/mod_token.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "shell/clock.h"

namespace veldrun::shell {

std::string newModImportToken() {
  static std::atomic<uint64_t> last{0};
  uint64_t previous = last.load();
  uint64_t next = 0;
  // A failed exchange reloads previous, so next is worked out again from the newer value.
  do {
    next = std::max(nanosecondsSinceEpoch(), previous + 1);
  } while (!last.compare_exchange_weak(previous, next));
  return std::to_string(next) + "-" + std::to_string(::getpid());
}

}  // namespace veldrun::shell
