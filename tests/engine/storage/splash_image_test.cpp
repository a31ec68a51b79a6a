/*
 * Builds a two-frame sprite and a palette in memory, renders them to a PNG and reads the image
 * size back from the PNG header instead of decoding pixels. A sprite file that cannot be parsed
 * must raise an Error.
 */
#include <gtest/gtest.h>

#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/storage/splash_image.h"

namespace veldrun {
namespace {

// The bytes at to at + 3 must exist; the test checks the length before calling.
uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

TEST(SplashImage, FramesSitSideBySideInSlotsOfTheCanvasWidth) {
  ShpFile shp;
  // The first frame covers the full 4 by 3 canvas. The second is only 2 by 2 at offset (1, 1), yet
  // it still takes a slot 4 pixels wide, giving a total width of 8.
  shp.addImage({0, 0, 4, 3, std::vector<uint8_t>(12, 1)});
  shp.addImage({1, 1, 2, 2, std::vector<uint8_t>(4, 2)});
  std::vector<uint8_t> shpBytes = writeShpFile(shp, ShpCompression::RunLength);
  std::vector<Color> colors(256, Color{0, 0, 0});
  colors[1] = Color{252, 0, 0};
  colors[2] = Color{0, 252, 0};
  std::vector<uint8_t> palBytes = writePalFile(Palette::fromColors(colors));
  std::vector<uint8_t> png = renderSplashImage(VirtualFile::fromBytes(shpBytes, "glsl.shp"),
                                               VirtualFile::fromBytes(palBytes, "gls.pal"));
  // A PNG stores its width at bytes 16 to 19 and its height at 20 to 23. The assertion ends the
  // test before a shorter result could be read past its end.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(bigEndian32(png, 16), 8u);  // two slots of the 4-pixel canvas
  EXPECT_EQ(bigEndian32(png, 20), 3u);
  EXPECT_THROW(renderSplashImage(VirtualFile::fromBytes(std::string_view("x"), "glsl.shp"),
                                 VirtualFile::fromBytes(palBytes, "gls.pal")),
               Error);
}

}  // namespace
}  // namespace veldrun
