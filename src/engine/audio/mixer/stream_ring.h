// StreamRing: stereo frames handed from the main thread (music decoding) to
// the audio callback through a lock-free ring, for one producer and one
// consumer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veldrun::audio {

class StreamRing {
 public:
  explicit StreamRing(size_t capacityFrames);

  // Producer side.
  size_t writableFrames() const;
  // Writes as many whole frames of `stereo` as fit; returns the frames written.
  size_t write(std::span<const float> stereo);

  // Consumer side.
  size_t readableFrames() const;
  // Adds up to out.size()/2 frames into `out` (scaled by `gain`); returns the frames read.
  size_t readAdd(std::span<float> out, float gain);
  void discardReadable();

  // Frames ever written and ever read (or discarded): where a stream is in time.
  uint64_t framesWritten() const { return tail_.load(std::memory_order_acquire); }
  uint64_t framesRead() const { return head_.load(std::memory_order_acquire); }

 private:
  std::vector<float> samples_;
  size_t capacity_;  // frames, a power of two
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace veldrun::audio
