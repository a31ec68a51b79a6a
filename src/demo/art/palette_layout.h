// The colour layout shared by every demo palette: index 0 transparent,
// 16..31 the house-colour ramp, and sixteen-step ramps (bright → dark) for the
// materials. All theater palettes keep the same layout, so one picture reads
// correctly in any of them (building rubble is drawn with the iso palette).
#pragma once

#include <algorithm>
#include <cstdint>

namespace veldrun::demo {

// A run of palette entries ordered from brightest (level 0) to darkest.
struct Ramp {
  uint8_t first = 0;
  uint8_t length = 1;

  // The entry at a level, clamped into the ramp.
  uint8_t shade(int level) const {
    return static_cast<uint8_t>(first + std::clamp(level, 0, static_cast<int>(length) - 1));
  }
  int darkest() const { return length - 1; }
  bool holds(uint8_t index) const { return index >= first && index < first + length; }
};

namespace palette_index {
inline constexpr uint8_t kTransparent = 0;
inline constexpr uint8_t kShadow = 1;  // every shadow frame pixel
inline constexpr uint8_t kBlack = 2;
inline constexpr uint8_t kWhite = 3;
inline constexpr uint8_t kLampRed = 4;
inline constexpr uint8_t kLampGreen = 5;
inline constexpr uint8_t kLampYellow = 6;
inline constexpr uint8_t kLampBlue = 7;
}  // namespace palette_index

namespace ramps {
inline constexpr Ramp kOlive{8, 7};  // uniforms
inline constexpr Ramp kHouse{16, 16};
inline constexpr Ramp kGrey{32, 16};
inline constexpr Ramp kConcrete{48, 16};
inline constexpr Ramp kEarth{64, 16};
inline constexpr Ramp kGrass{80, 16};
inline constexpr Ramp kWater{96, 16};
inline constexpr Ramp kOre{112, 16};
inline constexpr Ramp kGem{128, 16};
inline constexpr Ramp kFire{144, 16};
inline constexpr Ramp kRock{160, 16};
inline constexpr Ramp kSteel{176, 16};  // Allied-style metal
inline constexpr Ramp kRust{192, 16};   // Soviet-style metal
inline constexpr Ramp kFoliage{208, 16};
inline constexpr Ramp kSand{224, 16};
inline constexpr Ramp kGlass{240, 8};
inline constexpr Ramp kSkin{248, 4};
inline constexpr Ramp kWood{252, 4};
}  // namespace ramps

}  // namespace veldrun::demo

namespace veldrun::demo {

// The ramp an index belongs to; a one-entry ramp for the special indices.
Ramp rampOf(uint8_t index);
// The index `steps` levels darker (negative: brighter) within its ramp.
uint8_t shadeShift(uint8_t index, int steps);

}  // namespace veldrun::demo
