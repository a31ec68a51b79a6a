/*
 * Integer-only noise and random numbers whose results depend on nothing but their arguments and
 * the generator's state. Unsigned arithmetic wraps around by definition, which the hashes rely on.
 * fractalNoise builds on valueNoise, which takes its lattice values from hashCoords.
 */
#include "demo/art/art_random.h"

#include "demo/art/raster.h"

namespace veldrun::demo {

uint32_t seedFromName(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

uint32_t hashCoords(uint32_t seed, int32_t x, int32_t y, int32_t z) {
  uint32_t h = seed ^ 0x85EBCA6Bu;
  auto mix = [&h](int32_t v) {
    h ^= static_cast<uint32_t>(v) * 0xCC9E2D51u;
    h = (h << 13) | (h >> 19);
    h = h * 5u + 0xE6546B64u;
  };
  mix(x);
  mix(y);
  mix(z);
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

int valueNoise(uint32_t seed, int32_t x, int32_t y, int32_t cellSize) {
  if (cellSize <= 1) return static_cast<int>(hashCoords(seed, x, y) & 0xFF);
  const auto cx = static_cast<int32_t>(floorDiv64(x, cellSize));
  const auto cy = static_cast<int32_t>(floorDiv64(y, cellSize));
  // Rounding down keeps the offsets in 0..cellSize-1 for negative coordinates too: x = -3 with
  // cells of 8 lies in cell -1 at offset 5.
  int32_t fx = x - cx * cellSize;
  int32_t fy = y - cy * cellSize;
  auto corner = [&](int32_t dx, int32_t dy) {
    return static_cast<int32_t>(hashCoords(seed, cx + dx, cy + dy) & 0xFF);
  };
  int32_t top = corner(0, 0) * (cellSize - fx) + corner(1, 0) * fx;
  int32_t bottom = corner(0, 1) * (cellSize - fx) + corner(1, 1) * fx;
  // The weights add up to cellSize squared, so the division brings the sum back to 0..255.
  return static_cast<int>((top * (cellSize - fy) + bottom * fy) / (cellSize * cellSize));
}

int fractalNoise(uint32_t seed, int32_t x, int32_t y, int32_t cellSize) {
  int coarse = valueNoise(seed, x, y, cellSize);
  int fine = valueNoise(seed ^ 0x5BD1E995u, x, y, cellSize > 2 ? cellSize / 2 : 1);
  return (coarse * 2 + fine) / 3;
}

uint32_t ArtRandom::next() {
  // Shifts and XORs can't leave a zero state, which is why the constructor replaces a zero seed.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_ * 0x2545F491u;
}

int32_t ArtRandom::range(int32_t lo, int32_t hi) {
  if (hi <= lo) return lo;
  return lo + static_cast<int32_t>(below(static_cast<uint32_t>(hi - lo) + 1));
}

}  // namespace veldrun::demo
