/*
 * Builds the palette of each listed kind and checks the rules that indexed art relies on: channels
 * in steps of four, black at index 0, and ramps that do not get brighter from one level to the
 * next. It then checks the ends of the house colour ramp, and how an index is matched to its ramp
 * and shifted along it.
 */
#include "demo/art/palette_design.h"

#include <gtest/gtest.h>

#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

constexpr PaletteKind kKinds[] = {PaletteKind::Unit, PaletteKind::Iso, PaletteKind::Overlay,
                                  PaletteKind::Anim, PaletteKind::Lib, PaletteKind::Cameo};

// Weighs the channels 3:6:1 in whole numbers, so white gives 2550. The sum is left undivided
// because its results are only compared with each other.
int luma(Rgb c) {
  return 3 * c.r + 6 * c.g + c.b;
}

TEST(DemoPalettes, StoreSixBitValuesWithTransparentZeroAndDarkeningRamps) {
  for (PaletteKind kind : kKinds) {
    SCOPED_TRACE(std::string(paletteFileName(kind)));
    const ArtPalette palette = makePalette(kind);
    for (const Rgb& c : palette) {
      EXPECT_EQ(c.r % 4, 0);
      EXPECT_EQ(c.g % 4, 0);
      EXPECT_EQ(c.b % 4, 0);
    }
    EXPECT_EQ(palette[0], (Rgb{0, 0, 0}));
    for (Ramp ramp : {ramps::kHouse, ramps::kGrey, ramps::kGrass, ramps::kWater, ramps::kOre, ramps::kGem,
                      ramps::kFire, ramps::kSteel, ramps::kRust, ramps::kEarth, ramps::kRock}) {
      for (int level = 1; level < ramp.length; ++level) {
        EXPECT_GE(luma(palette[ramp.shade(level - 1)]), luma(palette[ramp.shade(level)]))
            << "ramp at " << int(ramp.first) << " level " << level;
      }
    }
  }
}

TEST(DemoPalettes, HouseRampFollowsTheRemapScale) {
  const auto white = houseRamp({255, 255, 255});
  EXPECT_EQ(white[0], (Rgb{252, 252, 252}));
  EXPECT_EQ(white[15], (Rgb{32, 32, 32}));
  const ArtPalette unit = makePalette(PaletteKind::Unit);
  EXPECT_NE(unit[16], unit[31]);
}

TEST(DemoPalettes, EveryIndexBelongsToItsRamp) {
  for (int i = 1; i < 256; ++i) {
    const Ramp ramp = rampOf(static_cast<uint8_t>(i));
    EXPECT_TRUE(ramp.holds(static_cast<uint8_t>(i))) << i;
  }
  // A shift stops at the dark end of the ramp: level 14 plus 5 gives level 15, not 19. Index 0
  // stays 0.
  EXPECT_EQ(shadeShift(ramps::kGrass.shade(3), 2), ramps::kGrass.shade(5));
  EXPECT_EQ(shadeShift(ramps::kGrass.shade(14), 5), ramps::kGrass.shade(15));
  EXPECT_EQ(shadeShift(0, 3), 0);
}

}  // namespace
}  // namespace veldrun::demo
