/*
 * Checks that the infantry sheets and the sequence table agree, so that no sequence runs past the
 * pictures and no picture is left over at the end, and that facing numbers map to the expected
 * rotation steps.
 */
#include "demo/art/infantry_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "art_checks.h"

namespace veldrun::demo {
namespace {

TEST(DemoInfantryArt, SequencesFitTheSheetAndEveryPictureHasAShadow) {
  for (Side side : kAllSides) {
    for (InfantryRole role : kAllInfantryRoles) {
      SCOPED_TRACE(std::string(infantryImageName(role, side)));
      const ArtSheet sheet = paintInfantry(role, side);
      ASSERT_TRUE(sheet.hasShadow);
      testing::expectFramesInsideCanvas(sheet);
      int used = 0;
      for (const InfantrySequence& s : infantrySequences()) {
        // A multiplier of 0 marks a sequence with one direction. Otherwise eight facings lie
        // facingMultiplier frames apart: start 8, multiplier 6 and count 6 end at 8 + 7 * 6 + 6 =
        // 56.
        const int facings = s.facingMultiplier == 0 ? 1 : 8;
        used = std::max(used, s.start + (facings - 1) * s.facingMultiplier + s.count);
      }
      EXPECT_EQ(used, sheet.pictureCount());
      for (int i = 0; i < sheet.pictureCount(); ++i) {
        EXPECT_GT(testing::opaquePixels(sheet.picture(i)), 20) << i;
        EXPECT_GT(testing::opaquePixels(sheet.shadow(i)), 0) << i;
      }
      EXPECT_TRUE(testing::usesHouseColours(sheet.picture(0)));
      // Facings look different, and walking moves the legs.
      EXPECT_NE(sheet.picture(1).pixels, sheet.picture(5).pixels);
      EXPECT_NE(sheet.picture(8).pixels, sheet.picture(9).pixels);
    }
  }
}

TEST(DemoInfantryArt, FacingNumbersTurnCounterClockwiseFromNorthWest) {
  // Facing 4 (south-east) points along world +x, facing 2 (south-west) along +y.
  EXPECT_EQ(facingStep(4), 0);
  // Each facing is 8 steps and facing 4 is zero: (4 - 2) * 8 = 16 and (4 - 7) * 8 = -24.
  EXPECT_EQ(facingStep(2), 16);
  EXPECT_EQ(facingStep(7), -24);
}

}  // namespace
}  // namespace veldrun::demo
