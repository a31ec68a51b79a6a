/*
 * Checks painted effects and cameo icons by their structure and by which palette ramp their pixels
 * fall in, not against stored pictures. Effects must match effectFrameCount and carry no shadow;
 * every cameo goes through expectCameo, which wants a single frame that covers the icon.
 */
#include <gtest/gtest.h>

#include "art_checks.h"
#include "demo/art/art_files.h"
#include "demo/art/cameo_painter.h"
#include "demo/art/effect_painter.h"
#include "demo/art/palette_layout.h"

namespace veldrun::demo {
namespace {

TEST(DemoEffectArt, AnimationsHaveTheirFrameCountsOnACentredCanvas) {
  for (EffectKind kind : kAllEffectKinds) {
    const ArtSheet sheet = paintEffect(kind);
    ASSERT_EQ(sheet.pictureCount(), effectFrameCount(kind));
    EXPECT_FALSE(sheet.hasShadow);
    testing::expectFramesInsideCanvas(sheet);
    EXPECT_GT(testing::opaquePixels(sheet.picture(0)), 0);
  }
  // Explosions start as fire and end as smoke.
  const ArtSheet boom = paintEffect(EffectKind::LargeExplosion);
  // Counts the pixels whose palette index lies in the given ramp. Comparing two ramps within one
  // frame shows which dominates, whatever the size of the cloud.
  auto countIn = [](const ArtFrame& f, Ramp ramp) {
    int n = 0;
    for (uint8_t p : f.pixels) n += ramp.holds(p);
    return n;
  };
  EXPECT_GT(countIn(boom.picture(3), ramps::kFire), countIn(boom.picture(3), ramps::kGrey));
  EXPECT_GT(countIn(boom.picture(14), ramps::kGrey), countIn(boom.picture(14), ramps::kFire));
}

void expectCameo(const ArtSheet& sheet) {
  ASSERT_EQ(sheet.width, kCameoWidth);
  ASSERT_EQ(sheet.height, kCameoHeight);
  ASSERT_EQ(sheet.frames.size(), 1u);
  testing::expectFramesInsideCanvas(sheet);
  // The panel fills the whole icon.
  EXPECT_EQ(testing::opaquePixels(sheet.picture(0)), kCameoWidth * kCameoHeight);
}

TEST(DemoCameoArt, EveryBuildableObjectHasAFullIcon) {
  for (Side side : kAllSides) {
    for (BuildingRole role : kAllBuildingRoles) expectCameo(paintBuildingCameo(role, side));
    for (InfantryRole role : kAllInfantryRoles) expectCameo(paintInfantryCameo(role, side));
    for (VehicleRole role : kAllVehicleRoles)
      expectCameo(paintVehicleCameo(paintVehicle(role, side, gameVoxelNormals()), side));
    expectCameo(paintWallCameo(side));
  }
  // Guards against every role getting the same icon, which the size checks alone would let
  // through.
  EXPECT_NE(testing::sheetDigest(paintBuildingCameo(BuildingRole::Refinery, Side::Allied)),
            testing::sheetDigest(paintBuildingCameo(BuildingRole::Barracks, Side::Allied)));
}

}  // namespace
}  // namespace veldrun::demo
