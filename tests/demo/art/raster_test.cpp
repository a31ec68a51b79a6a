/*
 * Checks the integer building blocks of the art code: polygon filling, square root and floor
 * division, fixed-point rotation, and seeded noise. The fills report pixels through a callback,
 * which the tests use to count visits, so double cover shows up as well as gaps.
 */
#include "demo/art/raster.h"

#include <gtest/gtest.h>

#include <vector>

#include "demo/art/art_random.h"
#include "demo/art/fixed_trig.h"

namespace veldrun::demo {
namespace {

// Counts callback calls, not distinct pixels, so a pixel visited twice would push the total too
// high.
int countPolygon(std::vector<SubPoint> points, int w = 64, int h = 64) {
  int n = 0;
  fillPolygon(points, w, h, [&](int, int) { ++n; });
  return n;
}

TEST(DemoRaster, PolygonsCoverPixelCentresOnceAcrossSharedEdges) {
  // A 10 × 6 rectangle on whole pixels covers exactly 60 pixels.
  EXPECT_EQ(countPolygon({pixelPoint(2, 3), pixelPoint(12, 3), pixelPoint(12, 9), pixelPoint(2, 9)}), 60);
  // Two triangles sharing a diagonal cover the square without gaps or overlap.
  IndexedImage image(32, 32);
  // Adds one instead of setting a value: a gap along the shared diagonal stays 0 and an overlap
  // becomes 2.
  auto paint = [&](std::vector<SubPoint> tri) {
    fillPolygon(tri, 32, 32,
                [&](int x, int y) { image.set(x, y, static_cast<uint8_t>(image.at(x, y) + 1)); });
  };
  paint({pixelPoint(4, 4), pixelPoint(20, 4), pixelPoint(20, 17)});
  paint({pixelPoint(4, 4), pixelPoint(20, 17), pixelPoint(4, 17)});
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) EXPECT_EQ(image.at(x, y), (x >= 4 && x < 20 && y >= 4 && y < 17) ? 1 : 0);
  }
  // Clipped to the canvas, never outside it.
  fillPolygon(std::vector<SubPoint>{pixelPoint(-10, -10), pixelPoint(100, -10), pixelPoint(100, 100)}, 8, 8,
              [](int x, int y) { ASSERT_TRUE(x >= 0 && y >= 0 && x < 8 && y < 8); });
}

TEST(DemoRaster, IntegerHelpers) {
  EXPECT_EQ(isqrt64(0), 0u);
  EXPECT_EQ(isqrt64(99), 9u);
  EXPECT_EQ(isqrt64(100), 10u);
  EXPECT_EQ(isqrt64(uint64_t{1} << 62), uint64_t{1} << 31);
  // Both results are -3.5 rounded down to -4; plain C++ division would cut it to -3.
  EXPECT_EQ(floorDiv64(-7, 2), -4);
  EXPECT_EQ(floorDiv64(7, -2), -4);
  // A quarter turn is 16 steps, so a full turn is 64 and this range goes past one in both
  // directions.
  for (int step = -70; step < 140; ++step) {
    EXPECT_EQ(fixedSin(step), -fixedSin(-step));
    EXPECT_EQ(fixedCos(step), fixedSin(step + 16));
  }
  int32_t x = 100, y = 0;
  rotateFixed(16, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 100);
}

TEST(DemoRaster, NoiseIsASeededPureFunction) {
  EXPECT_EQ(hashCoords(1, 2, 3), hashCoords(1, 2, 3));
  EXPECT_NE(hashCoords(1, 2, 3), hashCoords(2, 2, 3));
  ArtRandom a(42), b(42);
  // Each generator is drawn from once per pass; an extra draw from one would put the two sequences
  // out of step.
  for (int i = 0; i < 100; ++i) {
    const int32_t v = a.range(-5, 5);
    EXPECT_EQ(v, b.range(-5, 5));
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 5);
  }
  for (int y = -20; y < 20; ++y) {
    for (int x = -20; x < 20; ++x) {
      const int n = valueNoise(9, x, y, 4);
      EXPECT_GE(n, 0);
      EXPECT_LE(n, 255);
    }
  }
}

}  // namespace
}  // namespace veldrun::demo
