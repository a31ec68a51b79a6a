// Deterministic randomness for procedural art: a seeded xorshift generator
// and coordinate hashes in plain integer arithmetic, so every run and every
// machine draws the same bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace veldrun::demo {

// A seed from a name (FNV-1a), so each piece of art has its own stream.
uint32_t seedFromName(std::string_view name);

// Mixes coordinates and a seed into 32 well-spread bits.
uint32_t hashCoords(uint32_t seed, int32_t x, int32_t y, int32_t z = 0);

// Smooth value noise in 0..255: hashed lattice values every `cellSize`
// pixels, interpolated bilinearly with integer weights.
int valueNoise(uint32_t seed, int32_t x, int32_t y, int32_t cellSize);

// Two octaves of value noise, 0..255.
int fractalNoise(uint32_t seed, int32_t x, int32_t y, int32_t cellSize);

class ArtRandom {
 public:
  explicit ArtRandom(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

  uint32_t next();
  // 0..bound-1 (0 when bound is 0).
  uint32_t below(uint32_t bound) { return bound == 0 ? 0 : next() % bound; }
  // lo..hi inclusive.
  int32_t range(int32_t lo, int32_t hi);
  bool chance(uint32_t perMille) { return below(1000) < perMille; }

 private:
  uint32_t state_;
};

}  // namespace veldrun::demo
