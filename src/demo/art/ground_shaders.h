// Surface shaders for terrain: grass, earth, sand, water, road and rock,
// textured with noise that repeats every cell (30 world pixels) so that any
// two tiles meet without a seam. Each returns a palette index.
#pragma once

#include <cstdint>

#include "demo/art/iso_scene.h"

namespace veldrun::demo {

// Signed distance (world pixels) of a point from a shoreline: water where positive.
using ShoreDistance = int (*)(int x, int y);

struct GroundStyle {
  uint32_t seed = 1;     // fine detail (tufts, pebbles): differs between variants
  int earthPatches = 0;  // 0..255: how much bare earth shows through the grass
};

uint8_t shadeGrass(const ShadeInput& in, const GroundStyle& style);
uint8_t shadeWater(const ShadeInput& in);
// Sand towards the waterline, wet sand and foam at it, water beyond; `distance` > 0 is water.
uint8_t shadeShore(const ShadeInput& in, int distance, const GroundStyle& style);
// A dirt road where `inside` is non-negative (pixels from its edge), grass elsewhere.
uint8_t shadeRoad(const ShadeInput& in, int inside, int rutOffset, const GroundStyle& style);
uint8_t shadeRock(const ShadeInput& in);

// Periodic value noise (0..255) with the cell as period.
int cellNoise(uint32_t seed, int x, int y, int latticeSize);

}  // namespace veldrun::demo
