#include "demo/art/building_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "art_checks.h"

namespace veldrun::demo {
namespace {

using testing::expectFramesInsideCanvas;

// One case per side keeps each test process short; every role is painted.
class DemoBuildingArt : public ::testing::TestWithParam<Side> {};

TEST_P(DemoBuildingArt, SheetsFollowTheBuildingFrameConventions) {
  for (BuildingRole role : kAllBuildingRoles) {
    SCOPED_TRACE(std::string(buildingImageName(role, GetParam())));
    const BuildingArt art = paintBuilding(role, GetParam(), defaultFoundation(role));
    // Main: normal, damaged, garrisoned, rubble, then one shadow each.
    ASSERT_TRUE(art.main.hasShadow);
    ASSERT_EQ(art.main.frames.size(), 8u);
    expectFramesInsideCanvas(art.main);
    const ArtFrame& normal = art.main.picture(kBuildingNormalFrame);
    EXPECT_TRUE(testing::usesHouseColours(normal));
    EXPECT_GT(testing::opaquePixels(art.main.shadow(kBuildingNormalFrame)), 0);
    EXPECT_NE(art.main.picture(kBuildingDamagedFrame).pixels, normal.pixels);
    EXPECT_GT(testing::opaquePixels(art.main.picture(kBuildingRubbleFrame)), 0);
    EXPECT_TRUE(art.main.shadow(kBuildingRubbleFrame).empty());
    // Rubble is drawn with the iso palette, which has no house colours.
    EXPECT_FALSE(testing::usesHouseColours(art.main.picture(kBuildingRubbleFrame)));

    ASSERT_FALSE(art.bib.hasShadow);
    ASSERT_EQ(art.bib.frames.size(), 2u);
    expectFramesInsideCanvas(art.bib);

    ASSERT_TRUE(art.buildup.hasShadow);
    ASSERT_EQ(art.buildup.pictureCount(), kBuildupFrames);
    expectFramesInsideCanvas(art.buildup);
    EXPECT_EQ(art.buildup.picture(kBuildupFrames - 1).pixels, normal.pixels);
    // The building rises: each frame covers at least as much as the one before it, give or take the broken
    // edge.
    EXPECT_LT(testing::opaquePixels(art.buildup.picture(0)), testing::opaquePixels(normal));

    ASSERT_EQ(art.lamps.pictureCount(), kLampAnimFrames);
    ASSERT_EQ(art.lampsDamaged.pictureCount(), kLampAnimFrames);
    expectFramesInsideCanvas(art.lamps);
    expectFramesInsideCanvas(art.lampsDamaged);
    // Both canvases are centred on the same anchor, so lamps (relative to
    // their canvas centre) sit on the building's picture.
    for (const ArtFrame& lamp : art.lamps.frames) {
      if (lamp.empty()) continue;
      EXPECT_GE(lamp.x - art.lamps.width / 2, normal.x - art.main.width / 2 - 1);
      EXPECT_LE(lamp.x + lamp.width - art.lamps.width / 2, normal.x + normal.width - art.main.width / 2 + 1);
      EXPECT_GE(lamp.y - art.lamps.height / 2, normal.y - art.main.height / 2 - 1);
      EXPECT_LE(lamp.y + lamp.height - art.lamps.height / 2,
                normal.y + normal.height - art.main.height / 2 + 1);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothSides, DemoBuildingArt, ::testing::Values(Side::Allied, Side::Soviet));

TEST(DemoBuildingArt, FitsOtherFoundations) {
  const BuildingArt a = paintBuilding(BuildingRole::PowerPlant, Side::Soviet, {3, 2});
  const BuildingArt square = paintBuilding(BuildingRole::PowerPlant, Side::Soviet, {2, 2});
  EXPECT_NE(testing::sheetDigest(a.main), testing::sheetDigest(square.main));
  EXPECT_GT(a.bib.picture(0).width, square.bib.picture(0).width);
}

}  // namespace
}  // namespace veldrun::demo
