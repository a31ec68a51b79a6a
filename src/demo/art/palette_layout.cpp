/*
 * Maps a palette index back to its material ramp, so that shading can move along it without
 * crossing into another material.
 */
#include "demo/art/palette_layout.h"

namespace veldrun::demo {

Ramp rampOf(uint8_t index) {
  static constexpr Ramp kAll[] = {ramps::kOlive, ramps::kHouse, ramps::kGrey, ramps::kConcrete, ramps::kEarth,
                                  ramps::kGrass, ramps::kWater, ramps::kOre,  ramps::kGem,      ramps::kFire,
                                  ramps::kRock,  ramps::kSteel, ramps::kRust, ramps::kFoliage,  ramps::kSand,
                                  ramps::kGlass, ramps::kSkin,  ramps::kWood};
  for (const Ramp& ramp : kAll) {
    if (ramp.holds(index)) return ramp;
  }
  // A one-entry ramp clamps any shift back to the index itself.
  return Ramp{index, 1};
}

uint8_t shadeShift(uint8_t index, int steps) {
  if (index == 0) return 0;
  const Ramp ramp = rampOf(index);
  // House index 30 shifted by 5 asks for level 19 and gets 31.
  return ramp.shade(index - ramp.first + steps);
}

}  // namespace veldrun::demo
