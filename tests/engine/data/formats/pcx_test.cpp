/*
 * Decodes small PCX images and checks size, kind, RGBA pixels and error texts. The writer supplies
 * valid files in three layouts: 8-bit indices with a palette at the end, 24-bit colour planes, and
 * four one-bit planes. For run-length cases the writer does not produce, tests keep its 128-byte
 * header and the last 769 bytes, a marker and 768 palette bytes, and put their own data in
 * between. Exact magenta (255, 0, 255) has to come out transparent.
 */
#include "engine/data/formats/pcx/pcx_file.h"

#include <gtest/gtest.h>

#include "engine/data/formats/pcx/pcx_writer.h"

namespace veldrun {
namespace {

// Red equals the index, so a decoded pixel's red channel tells which entry was used. Entries 7 and
// 8 break this on purpose: one is exact magenta, the other one step beside it.
std::vector<Color> testPalette() {
  std::vector<Color> colors(256);
  for (int i = 0; i < 256; ++i) colors[static_cast<size_t>(i)] = {i, 255 - i, i / 2};
  colors[7] = {255, 0, 255};
  colors[8] = {254, 0, 255};
  return colors;
}

// Four bytes a pixel, rows from the top. x and y are not checked, and the pointer must not be used
// after pcx is gone.
const uint8_t* rgbaAt(const PcxFile& pcx, int x, int y) {
  return pcx.data().data() + (y * pcx.width() + x) * 4;
}

TEST(Pcx, IndexedImageUsesTheTrailingPaletteAndMagentaIsTransparent) {
  // 5 × 2 with a run of equal values and an index needing an escape (0xC1).
  const std::vector<uint8_t> indices = {7, 8, 1, 1, 0xC1, 2, 2, 2, 2, 2};
  PcxFile pcx(VirtualFile::fromBytes(writeIndexedPcx(5, 2, indices, testPalette()), "a.pcx"));
  EXPECT_EQ(pcx.width(), 5);
  EXPECT_EQ(pcx.height(), 2);
  EXPECT_EQ(pcx.kind(), PcxKind::Indexed8);
  EXPECT_EQ(rgbaAt(pcx, 0, 0)[3], 0);    // (255, 0, 255)
  EXPECT_EQ(rgbaAt(pcx, 1, 0)[3], 255);  // (254, 0, 255)
  // Bytes from 0xC0 up mark a run, so 0xC1 as a value has to be stored as a run of one; reading it
  // back proves the escape.
  EXPECT_EQ(rgbaAt(pcx, 4, 0)[0], 0xC1);
  // Pixel (3, 1) is number 1 * 5 + 3 = 8 with index 2, whose green is 255 - 2 = 253.
  EXPECT_EQ(rgbaAt(pcx, 3, 1)[1], 253);
}

TEST(Pcx, TrueColourPlanesAndSixteenColourPlanes) {
  const std::vector<uint8_t> rgb = {255, 0, 255, 1, 2, 3, 10, 20, 30, 40, 50, 60};
  PcxFile colour(VirtualFile::fromBytes(writeRgbPcx(2, 2, rgb), "rgb.pcx"));
  EXPECT_EQ(colour.kind(), PcxKind::Rgb24);
  // Magenta is transparent here as well, although this layout has no palette.
  EXPECT_EQ(rgbaAt(colour, 0, 0)[3], 0);
  EXPECT_EQ(std::vector<uint8_t>(rgbaAt(colour, 1, 1), rgbaAt(colour, 1, 1) + 4),
            (std::vector<uint8_t>{40, 50, 60, 255}));

  std::vector<Color> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back({i * 16, 0, 0});
  std::vector<uint8_t> indices;
  for (int i = 0; i < 10 * 2; ++i) indices.push_back(static_cast<uint8_t>(i % 16));
  // Ten one-bit pixels take two bytes per plane and line, leaving six unused bits that must not
  // show up as pixels of the next row.
  PcxFile planar(VirtualFile::fromBytes(writePlanarPcx(10, 2, 4, indices, sixteen), "p.pcx"));
  EXPECT_EQ(planar.kind(), PcxKind::Planar16);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(rgbaAt(planar, i % 10, i / 10)[0], (i % 16) * 16) << i;
}

TEST(Pcx, RunsCarryOverFromOneLineToTheNext) {
  // 2 × 2 indexed, bytes per line 2: one run of 4 covers both lines.
  std::vector<uint8_t> file = writeIndexedPcx(2, 2, std::vector<uint8_t>{9, 9, 9, 9}, testPalette());
  std::vector<uint8_t> patched(file.begin(), file.begin() + 128);
  // 0xC0 plus 4: the low six bits are the run length.
  patched.push_back(0xC4);
  patched.push_back(9);
  patched.insert(patched.end(), file.end() - 769, file.end());
  PcxFile pcx(VirtualFile::fromBytes(patched, "run.pcx"));
  // The last pixel of the second line is filled only if the run goes on past the end of the first.
  EXPECT_EQ(rgbaAt(pcx, 1, 1)[0], 9);
}

TEST(Pcx, LongChainsOfEmptyRunsDecodeWithoutDeepening) {
  // Hundreds of thousands of zero-length run markers before the one value:
  // they are skipped in a loop, not one call deeper each.
  std::vector<uint8_t> file = writeIndexedPcx(1, 1, std::vector<uint8_t>{5}, testPalette());
  std::vector<uint8_t> patched(file.begin(), file.begin() + 128);
  patched.insert(patched.end(), 400'000, 0xC0);
  patched.push_back(5);
  patched.insert(patched.end(), file.end() - 769, file.end());
  PcxFile pcx(VirtualFile::fromBytes(patched, "chain.pcx"));
  EXPECT_EQ(rgbaAt(pcx, 0, 0)[0], 5);
}

TEST(Pcx, Failures) {
  std::vector<uint8_t> good = writeIndexedPcx(2, 1, std::vector<uint8_t>{1, 2}, testPalette());
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  };
  std::vector<uint8_t> notPcx = good;
  notPcx[0] = 11;
  std::vector<uint8_t> noMarker = good;
  // The marker byte stands directly before the 768 palette bytes.
  noMarker.at(noMarker.size() - 769) = 0;
  std::vector<uint8_t> badBpp = good;
  badBpp[3] = 4;
  std::vector<uint8_t> negativeWidth = good;
  negativeWidth[4] = 5;  // xmin 5 > xmax 1
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 128);
  std::vector<uint8_t> tinyDataHugeImage = good;
  // The header stores the last column and row, low byte first: 0x3FFF is 16383, hence 16384
  // columns, and 0x0FFF gives 4096 rows. The pixel data is still the two bytes for indices 1 and
  // 2, which the message counts.
  tinyDataHugeImage[8] = 0xFF, tinyDataHugeImage[9] = 0x3F;    // 16384 wide
  tinyDataHugeImage[10] = 0xFF, tinyDataHugeImage[11] = 0x0F;  // 4096 high
  tinyDataHugeImage[66] = 0x00, tinyDataHugeImage[67] = 0x40;  // 16384 bytes a line
  const Case cases[] = {
      {"first byte", notPcx, "Not a PCX File"},
      {"palette marker", noMarker, "Could not find 256 color palette."},
      {"no room for a palette", headerOnly, "Could not find 256 color palette."},
      {"bpp", badBpp, "Unsupported bpp: 4"},
      {"negative width", negativeWidth, "Failed to decode PCX data."},
      {"data far too short for the size", tinyDataHugeImage,
       "PCX data of 2 bytes cannot hold a 16384x4096 image"},
      {"empty", {}, "Not a PCX File"},
  };
  for (const Case& c : cases) {
    try {
      PcxFile pcx(VirtualFile::fromBytes(c.bytes, "bad.pcx"));
      // Reached when a bad file is accepted without an error.
      ADD_FAILURE() << c.what;
    } catch (const PcxError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

}  // namespace
}  // namespace veldrun
