// Audio's own random numbers (sound variation, pitch, delays, shuffle). The
// game's generator is never used here: drawing from it would change the match.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veldrun::audio {

class AudioRandom {
 public:
  explicit AudioRandom(uint64_t seed = 0x5eed5eedULL) : state_(seed) {}

  // xorshift64*, seeded through splitmix64 so any seed (0 too) works.
  uint64_t next();
  // Uniform in [min, max] (the bounds in either order).
  double between(double min, double max);
  // Uniform in [0, count); 0 when count is 0.
  size_t index(size_t count);

 private:
  uint64_t state_;
  bool seeded_ = false;
};

}  // namespace veldrun::audio
