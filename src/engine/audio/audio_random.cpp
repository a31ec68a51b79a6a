/*
 * Produces 64-bit numbers from one state word, mixed from the seed on the first draw; between()
 * and index() are built on next().
 */
#include "engine/audio/audio_random.h"

namespace veldrun::audio {

uint64_t AudioRandom::next() {
  if (!seeded_) {
    uint64_t z = state_ + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    // Setting the low bit rules out a zero state, which the xorshift steps could never leave.
    state_ = (z ^ (z >> 31)) | 1;
    seeded_ = true;
  }
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return state_ * 0x2545f4914f6cdd1dULL;
}

double AudioRandom::between(double min, double max) {
  const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
  return min + (max - min) * unit;
}

size_t AudioRandom::index(size_t count) {
  return count == 0 ? 0 : static_cast<size_t>(next() % count);
}

}  // namespace veldrun::audio
