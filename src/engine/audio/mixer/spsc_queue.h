// A bounded lock-free queue for one producer thread and one consumer thread:
// how the main thread talks to the audio callback (and back) without a lock
// the callback could wait on.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace veldrun::audio {

template <class T, size_t Capacity>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T>, "items cross threads by copy");
  static_assert((Capacity & (Capacity - 1)) == 0, "a power of two");

 public:
  // Producer side; false when full.
  bool push(const T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
    items_[tail & (Capacity - 1)] = item;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Consumer side.
  std::optional<T> pop() {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
    T item = items_[head & (Capacity - 1)];
    head_.store(head + 1, std::memory_order_release);
    return item;
  }

 private:
  std::array<T, Capacity> items_{};
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace veldrun::audio
