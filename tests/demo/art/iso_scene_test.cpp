#include "demo/art/iso_scene.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veldrun::demo {
namespace {

TEST(DemoIsoScene, ProjectsLikeTheGameAndShadesTheThreeVisibleFaces) {
  EXPECT_EQ(projectToPixel(px(30, 0, 0), 100, 100).x, 130);
  EXPECT_EQ(projectToPixel(px(30, 0, 0), 100, 100).y, 115);
  EXPECT_EQ(projectToPixel(px(0, 30, 15), 100, 100).x, 70);
  EXPECT_EQ(projectToPixel(px(0, 30, 15), 100, 100).y, 100);

  IsoScene scene;
  const int m = scene.addMaterial(plainMaterial(ramps::kGrey, 0, 15));
  scene.addBox(px(0, 0, 0), px(30, 30, 20), m);
  IndexedImage image(200, 200);
  scene.render(image, 100, 100);
  const uint8_t top = image.at(100, 95), left = image.at(80, 110), right = image.at(120, 110);
  EXPECT_TRUE(ramps::kGrey.holds(top) && ramps::kGrey.holds(left) && ramps::kGrey.holds(right));
  // Lit from the upper left: top brightest, right face darkest.
  EXPECT_LT(top, left);
  EXPECT_LT(left, right);
  EXPECT_EQ(image.at(100, 70), 0);  // above the roof
  // Scaled, the faces keep their shading (within a level of dither).
  IndexedImage half(200, 200);
  scene.scaled(1, 2).render(half, 100, 100);
  EXPECT_LE(std::abs(half.at(100, 97) - top), 1);
  EXPECT_LE(std::abs(half.at(90, 105) - left), 1);
  EXPECT_LE(std::abs(half.at(110, 105) - right), 1);
  // The shadow falls to the right of the box.
  IndexedImage shadow(200, 200);
  scene.renderShadow(shadow, 100, 100);
  EXPECT_EQ(shadow.at(140, 110), palette_index::kShadow);
  EXPECT_EQ(shadow.at(60, 110), 0);
}

TEST(DemoIsoScene, NearerSurfacesWinAndClippingOpensTheSolid) {
  IsoScene scene;
  const int back = scene.addMaterial(plainMaterial(ramps::kGrass, 5, 5));
  const int front = scene.addMaterial(plainMaterial(ramps::kWater, 5, 5));
  // Drawn front first: the depth test, not the order, decides.
  scene.addBox(px(20, 20, 0), px(30, 30, 10), front);
  scene.addBox(px(0, 0, 0), px(20, 20, 30), back);
  IndexedImage image(200, 200);
  scene.render(image, 100, 100);
  EXPECT_TRUE(ramps::kWater.holds(image.at(100, 116)));
  EXPECT_TRUE(ramps::kGrass.holds(image.at(100, 80)));
  IndexedImage clipped(200, 200);
  scene.render(clipped, 100, 100, SceneClip{5 * kWorldSub});
  EXPECT_EQ(clipped.at(100, 80), 0);  // the tall box's roof is gone
  EXPECT_EQ(scene.top(), 30 * kWorldSub);
  EXPECT_EQ(scene.clampedTo(8).top(), 8);
}

}  // namespace
}  // namespace veldrun::demo
