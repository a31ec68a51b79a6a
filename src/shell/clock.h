// The wall clock as the shell stamps its imports: nanoseconds since the UNIX
// epoch, 0 if the clock reads earlier.
#pragma once

#include <cstdint>

namespace veldrun::shell {

uint64_t nanosecondsSinceEpoch();

}  // namespace veldrun::shell
