/*
 * Replaces the global new and delete with versions built on malloc and free that, while a probe is
 * alive, record the largest size requested; the flag and the maximum are shared by the whole
 * program, so probes must not overlap.
 */
#include "allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> probing{false};
std::atomic<size_t> largest{0};

void* allocate(size_t size) {
  if (probing.load(std::memory_order_relaxed)) {
    size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once size is stored or a larger one is
    // found.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
  }
  // malloc(0) may return null, which would look like a failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
  return allocate(size);
}
void* operator new[](size_t size) {
  return allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace veldrun::testing {

AllocationProbe::AllocationProbe() {
  largest = 0;
  probing = true;
}

AllocationProbe::~AllocationProbe() {
  probing = false;
}

size_t AllocationProbe::largestAllocation() const {
  return largest.load();
}

}  // namespace veldrun::testing
