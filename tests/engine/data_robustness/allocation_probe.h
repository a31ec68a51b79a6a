// Records the largest single allocation made while a probe is active, so a
// test can show that hostile input never makes a decoder ask for unbounded
// memory. This test program replaces the global operator new for it.
#pragma once

#include <cstddef>

namespace veldrun::testing {

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  size_t largestAllocation() const;
};

}  // namespace veldrun::testing
