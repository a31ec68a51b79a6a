/*
 * Keeps interleaved stereo frames in a fixed buffer under two running frame counters: the producer
 * alone moves the tail, the consumer alone the head. Their difference is the fill level, and a
 * release store paired with an acquire load hands samples or freed room to the other thread.
 */
#include "engine/audio/mixer/stream_ring.h"

#include <algorithm>
#include <bit>

namespace veldrun::audio {

// Rounding up to a power of two lets a mask stand in for the modulo: 3000 frames become 4096, held
// as 8192 floats.
StreamRing::StreamRing(size_t capacityFrames)
    : capacity_(std::bit_ceil(std::max<size_t>(capacityFrames, 2))) {
  samples_.resize(capacity_ * 2);
}

size_t StreamRing::writableFrames() const {
  return capacity_ - (tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire));
}

size_t StreamRing::write(std::span<const float> stereo) {
  const size_t tail = tail_.load(std::memory_order_relaxed);
  const size_t frames = std::min(stereo.size() / 2, writableFrames());
  for (size_t i = 0; i < frames; ++i) {
    // The counters are not reduced to the ring's size; with 4096 frames, frame 4100 lands in slot
    // 4, at sample 8.
    const size_t at = ((tail + i) & (capacity_ - 1)) * 2;
    samples_[at] = stereo[2 * i];
    samples_[at + 1] = stereo[2 * i + 1];
  }
  // Stored after the samples, or the consumer could read slots not yet filled.
  tail_.store(tail + frames, std::memory_order_release);
  return frames;
}

size_t StreamRing::readableFrames() const {
  return tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_relaxed);
}

size_t StreamRing::readAdd(std::span<float> out, float gain) {
  const size_t head = head_.load(std::memory_order_relaxed);
  const size_t frames = std::min(out.size() / 2, readableFrames());
  for (size_t i = 0; i < frames; ++i) {
    const size_t at = ((head + i) & (capacity_ - 1)) * 2;
    out[2 * i] += samples_[at] * gain;
    out[2 * i + 1] += samples_[at + 1] * gain;
  }
  head_.store(head + frames, std::memory_order_release);
  return frames;
}

void StreamRing::discardReadable() {
  head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace veldrun::audio
