// The art's isometric grid: cells are 60 × 30 diamonds, levels 15 pixels,
// and screen and world conversions undo each other exactly.
#include <gtest/gtest.h>

#include "engine/render/coords/iso_coords.h"

namespace veldrun::render {
namespace {

// Includes a fractional point and one with a negative coordinate, so the inverse is not checked on
// whole cells alone. The tolerance allows for rounding in the two conversions.
TEST(IsoCoords, TheWorldOriginIsScreenZeroAndConversionsAreInverses) {
  const IsoCoords iso = IsoCoords::forMap({0, 0, 50, 40});
  EXPECT_EQ(iso.worldToScreen(iso.worldOrigin().x, iso.worldOrigin().y), glm::dvec2(0, 0));
  for (glm::dvec2 world :
       {glm::dvec2(0, 0), glm::dvec2(256, 0), glm::dvec2(1000.5, 7000.25), glm::dvec2(-3, 9)}) {
    const glm::dvec2 screen = iso.worldToScreen(world.x, world.y);
    const glm::dvec2 back = iso.screenToWorld(screen.x, screen.y);
    EXPECT_NEAR(back.x, world.x, 1e-9);
    EXPECT_NEAR(back.y, world.y, 1e-9);
  }
}

// tileToScreen gives a cell's top corner, so the neighbouring cells' top corners are this cell's
// other three corners.
TEST(IsoCoords, ACellIsADiamondOf60By30AndALevelLifts15Pixels) {
  const IsoCoords iso = IsoCoords::forMap({0, 0, 50, 40});
  const glm::dvec2 top = iso.tileToScreen(10, 12);
  EXPECT_EQ(iso.tileToScreen(11, 12) - top, glm::dvec2(30, 15)) << "right corner";
  EXPECT_EQ(iso.tileToScreen(10, 13) - top, glm::dvec2(-30, 15)) << "left corner";
  EXPECT_EQ(iso.tileToScreen(11, 13) - top, glm::dvec2(0, 30)) << "bottom corner";
  EXPECT_EQ(iso.tile3dToScreen(0, 0, 1), iso.tileToScreen(0, 0) - glm::dvec2(0, 15));
  // Three levels lift the point by 3 × 15 = 45 pixels, and up means a smaller y on the screen.
  EXPECT_NEAR(iso.vecWorldToScreen(Coords::tile3dToWorld(10, 12, 3)).y, top.y - 45, 1e-9);
  EXPECT_EQ(IsoCoords::getScreenTileSize(), glm::ivec2(60, 30));
  // A step of (30, 15) pixels is one cell along x, which is 256 world units; mirroring it to (-30,
  // 15) gives one cell along y.
  EXPECT_EQ(IsoCoords::screenDistanceToWorld(30, 15), glm::dvec2(256, 0));
  EXPECT_EQ(IsoCoords::screenDistanceToWorld(-30, 15), glm::dvec2(0, 256));
}

TEST(IsoCoords, AMapRectangleCoversItsDiamondGrid) {
  const MapRect full{0, 0, 6, 5};
  const IsoCoords iso = IsoCoords::forMap(full);
  const ScreenRect whole = mapRectToScreen(iso, full, full);
  // Column 0 of row 0 holds cell (1, W); its diamond's left corner is the left edge.
  const glm::dvec2 first = iso.tileToScreen(1, 6);
  EXPECT_EQ(whole.x, first.x - 30);
  EXPECT_EQ(whole.y, first.y);
  // Six columns of 60 pixels and five rows of 30.
  EXPECT_EQ(whole.width, 360);
  EXPECT_EQ(whole.height, 150);
  const ScreenRect local = mapRectToScreen(iso, full, {1, 2, 3, 2});
  // Column 1 starts 60 pixels in and row 2 starts 2 × 30 = 60 down; 3 × 2 cells measure 180 × 60.
  EXPECT_EQ(local, (ScreenRect{whole.x + 60, whole.y + 60, 180, 60}));
}

}  // namespace
}  // namespace veldrun::render
