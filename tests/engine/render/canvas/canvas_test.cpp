// The 2D layer: logical units land on the pixels the scale and offset say,
// clipping cuts pictures with their texture rectangles, game art takes its
// palette's colours, and text shows in its colour inside its line box, the
// Chinese texts included.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/canvas/canvas.h"
#include "engine/render/canvas/canvas_fixture.h"

namespace veldrun::render {
namespace {

using testing::pixelAt;
using testing::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class CanvasTest : public testing::CanvasGlTest {
 protected:
  // Pixels whose colour is not black inside [x0, x1) × [y0, y1).
  static int litPixels(const Bitmap& picture, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) lit += pixelAt(picture, x, y) != kBlack;
    return lit;
  }
};

TEST_F(CanvasTest, LogicalUnitsLandWhereTheScaleAndOffsetSay) {
  const Bitmap out = drawn(100, 50,
                           [](Canvas& c) {
                             c.fillRect({0, 0, 40, 20}, {1, 0, 0, 1});
                           },
                           0.5f, {10, 5});
  EXPECT_EQ(pixelAt(out, 10, 5), kRed);
  EXPECT_EQ(pixelAt(out, 29, 14), kRed);
  EXPECT_EQ(pixelAt(out, 9, 5), kBlack);
  EXPECT_EQ(pixelAt(out, 30, 14), kBlack);
  EXPECT_EQ(pixelAt(out, 29, 15), kBlack);
  EXPECT_EQ(litPixels(out, 0, 0, 100, 50), 20 * 10);
}

TEST_F(CanvasTest, AClipCutsPicturesWithTheirTextureRectangles) {
  // Left half green, right half blue.
  Bitmap halves(4, 1, PixelFormat::Rgba);
  for (int x = 0; x < 4; ++x) {
    uint8_t* p = halves.pixel(x, 0);
    p[1] = x < 2 ? 255 : 0;
    p[2] = x < 2 ? 0 : 255;
    p[3] = 255;
  }
  const gl::Texture texture = gl::Texture::fromBitmap(halves);
  const Bitmap out = drawn(40, 20, [&](Canvas& c) {
    c.pushClip({20, 0, 20, 10});
    c.pushClip({0, 0, 30, 20});  // cut to both: [20, 30) × [0, 10)
    c.drawImage(texture, {0, 0, 40, 20});
    c.popClip();
    c.popClip();
    c.fillRect({0, 15, 5, 5}, {1, 0, 0, 1});  // no clip any more
  });
  EXPECT_EQ(pixelAt(out, 20, 0), kBlue);
  EXPECT_EQ(pixelAt(out, 29, 9), kBlue);
  EXPECT_EQ(litPixels(out, 0, 0, 40, 20), 10 * 10 + 5 * 5);
  EXPECT_EQ(pixelAt(out, 0, 19), kRed);

  // The image stays put when the clip takes its left half: the cut shows blue only.
  const Bitmap right = drawn(40, 20, [&](Canvas& c) {
    c.pushClip({20, 0, 20, 20});
    c.drawImage(texture, {0, 0, 40, 20});
  });
  EXPECT_EQ(pixelAt(right, 21, 10), kBlue);
  EXPECT_EQ(pixelAt(right, 19, 10), kBlack);
}

TEST_F(CanvasTest, GameArtTakesItsPaletteRowsColours) {
  Bitmap indices(3, 1, PixelFormat::Indexed);
  indices.data()[0] = 0;  // transparent in every palette
  indices.data()[1] = 1;
  indices.data()[2] = 2;
  Bitmap palette(256, 2, PixelFormat::Rgba);
  auto set = [&](int index, int row, Rgba color) {
    uint8_t* p = palette.pixel(index, row);
    p[0] = static_cast<uint8_t>(color.r), p[1] = static_cast<uint8_t>(color.g),
    p[2] = static_cast<uint8_t>(color.b);
    p[3] = static_cast<uint8_t>(color.a);
  };
  set(1, 0, kRed), set(2, 0, kGreen), set(1, 1, kBlue), set(2, 1, kBlue);
  const gl::Texture art = gl::Texture::fromBitmap(indices);
  const gl::Texture colours = gl::Texture::fromBitmap(palette);
  const Bitmap out = drawn(30, 20, [&](Canvas& c) {
    c.drawArt(art, colours, {0, 0, 3, 1}, {0, 0, 30, 10});
    c.drawArt(art, colours, {0, 0, 3, 1}, {0, 10, 30, 10}, 1);
  });
  EXPECT_EQ(pixelAt(out, 5, 5), kBlack);
  EXPECT_EQ(pixelAt(out, 15, 5), kRed);
  EXPECT_EQ(pixelAt(out, 25, 5), kGreen);
  EXPECT_EQ(pixelAt(out, 5, 15), kBlack);
  EXPECT_EQ(pixelAt(out, 15, 15), kBlue);
}

TEST_F(CanvasTest, TextShowsInItsColourInsideItsLineBox) {
  const float height = canvas().lineHeight(20);
  const float width = canvas().measureText("Veldrun", 20);
  ASSERT_GT(width, 40);
  EXPECT_LT(canvas().measureText("iii", 20), canvas().measureText("WWW", 20));
  const Bitmap out = drawn(200, 60, [&](Canvas& c) { c.drawText("Veldrun", {10, 10}, 20, {0, 1, 0, 1}); });
  const int box = litPixels(out, 10, 10, 10 + static_cast<int>(width) + 1, 10 + static_cast<int>(height) + 1);
  EXPECT_GT(box, 100);
  EXPECT_EQ(litPixels(out, 0, 0, 200, 60), box);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgba p = pixelAt(out, x, y);
      ASSERT_TRUE(p.r == 0 && p.b == 0) << x << "," << y;  // green text on black, nothing else
    }

  // Twice the scale: the same logical size, twice the pixels across.
  const Bitmap doubled = drawn(
      400, 120,
      [&](Canvas& c) {
        c.drawText("Veldrun", {10, 10}, 20, {0, 1, 0, 1});
      },
      2);
  EXPECT_NEAR(canvas().measureText("Veldrun", 20), width, width * 0.1);
  EXPECT_GT(litPixels(doubled, 0, 0, 400, 120), 3 * box);
}

TEST_F(CanvasTest, ChineseTextHasItsOwnGlyphs) {
  // Characters no face has all show one missing-glyph box; two different
  // characters that draw differently have real glyphs.
  auto picture = [&](const char* text) {
    return drawn(40, 40, [&](Canvas& c) { c.drawText(text, {4, 4}, 24, {1, 1, 1, 1}); });
  };
  const Bitmap map = picture("地");
  const Bitmap figure = picture("图");
  EXPECT_GT(litPixels(map, 0, 0, 40, 40), 30);
  int differing = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) differing += pixelAt(map, x, y) != pixelAt(figure, x, y);
  EXPECT_GT(differing, 20);
}

}  // namespace
}  // namespace veldrun::render
