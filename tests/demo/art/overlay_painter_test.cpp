/*
 * Checks the overlay sheets by properties that hold whatever the exact drawing: ore and gems never
 * shrink as they grow, wall pictures differ for each connection code and when damaged, and terrain
 * objects stand on the middle of their canvas. Sheet digests tell pictures apart where equality
 * has to be ruled out.
 */
#include "demo/art/overlay_painter.h"

#include <gtest/gtest.h>

#include <set>

#include "art_checks.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

TEST(DemoOverlayArt, MineralsGrowOverTwelveFrames) {
  for (Mineral mineral : {Mineral::Ore, Mineral::Gems}) {
    for (int variant = 0; variant < 3; ++variant) {
      const ArtSheet sheet = paintMineral(mineral, variant);
      ASSERT_EQ(sheet.pictureCount(), kOreGrowthFrames);
      EXPECT_FALSE(sheet.hasShadow);
      testing::expectFramesInsideCanvas(sheet);
      for (int v = 1; v < kOreGrowthFrames; ++v) {
        // A later growth frame may equal the one before it but may not cover fewer pixels.
        EXPECT_GE(testing::opaquePixels(sheet.picture(v)), testing::opaquePixels(sheet.picture(v - 1))) << v;
      }
      const Ramp colour = mineral == Mineral::Ore ? ramps::kOre : ramps::kGem;
      int coloured = 0;
      for (uint8_t p : sheet.picture(kOreGrowthFrames - 1).pixels) coloured += colour.holds(p);
      EXPECT_GT(coloured, 40);
      // The pile sits on its cell, below the canvas centre (the cell's top corner).
      EXPECT_GE(sheet.picture(0).y + sheet.picture(0).height, sheet.height / 2);
    }
  }
  EXPECT_NE(testing::sheetDigest(paintMineral(Mineral::Ore, 0)),
            testing::sheetDigest(paintMineral(Mineral::Ore, 1)));
}

TEST(DemoOverlayArt, WallsHaveAFramePerConnectionAndDamage) {
  for (Side side : kAllSides) {
    const ArtSheet sheet = paintWall(side);
    ASSERT_TRUE(sheet.hasShadow);
    ASSERT_EQ(sheet.pictureCount(), 2 * kWallConnections);
    testing::expectFramesInsideCanvas(sheet);
    std::set<uint32_t> distinct;
    for (int code = 0; code < kWallConnections; ++code) {
      ArtSheet one;
      // The one-frame sheet keeps its default canvas size, the same for every code, so digests can
      // differ only through the frame's position, size and pixels.
      one.frames = {sheet.picture(code)};
      distinct.insert(testing::sheetDigest(one));
      // Damaged walls form the second half: code c has its damaged picture at c +
      // kWallConnections.
      EXPECT_NE(sheet.picture(code).pixels, sheet.picture(code + kWallConnections).pixels);
    }
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kWallConnections));
    // An arm reaching right (+x, down-right on screen) makes the picture wider there.
    EXPECT_GT(sheet.picture(2).x + sheet.picture(2).width, sheet.picture(0).x + sheet.picture(0).width);
  }
}

TEST(DemoOverlayArt, TerrainObjectsStandOnTheirCellCentre) {
  for (TerrainObjectKind kind : kAllTerrainObjectKinds) {
    const ArtSheet sheet = paintTerrainObject(kind, 1);
    ASSERT_TRUE(sheet.hasShadow);
    ASSERT_EQ(sheet.pictureCount(), 1);
    testing::expectFramesInsideCanvas(sheet);
    const ArtFrame& f = sheet.picture(0);
    // The canvas centre is the anchor. The picture has to span it from left to right and may reach
    // at most 8 pixels below it.
    EXPECT_LE(f.x, sheet.width / 2);
    EXPECT_GE(f.x + f.width, sheet.width / 2);
    EXPECT_LE(f.y + f.height, sheet.height / 2 + 8);
    EXPECT_GT(testing::opaquePixels(sheet.shadow(0)), 0);
  }
}

}  // namespace
}  // namespace veldrun::demo
