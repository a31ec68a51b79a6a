/*
 * Builds isometric tile templates in memory, sends them through the writer and reader, and draws
 * single cells and whole templates. cellAt and sampleTemplate make the input and reread parses it.
 * Cells sit in a row-by-row list where a missing one stays as an empty slot, so positions remain
 * valid. A broken cell is emptied with a warning, while a cell count that cannot fit the file
 * throws. Drawn bitmaps carry the palette index in their first channel, which is what the pixel
 * checks read.
 */
#include "engine/data/formats/tmp/tmp_file.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"

namespace veldrun {
namespace {

// A 60 by 30 diamond has rows of 4, 8 and so on up to 60 pixels, then 56 down to 4: 480 + 420 =
// 900 bytes.
TmpImage cellAt(int x, int y, uint8_t fill) {
  TmpImage cell;
  cell.x = x, cell.y = y;
  cell.height = 2, cell.terrainType = 13, cell.rampType = 4;
  cell.radarLeft = {1.0f, 0.0f, 0.2f};
  cell.radarRight = {0.0f, 1.0f, 0.4f};
  cell.tileData.assign(900, fill);
  return cell;
}

// Slot 2 is left empty on purpose. Slot 3 has the optional parts: an extra image of 10 by 20 = 200
// bytes and 900 bytes of z data.
TmpFile sampleTemplate() {
  TmpFile tmp;
  tmp.width = 2, tmp.height = 2;
  tmp.images.resize(4);
  tmp.images[0] = cellAt(0, 0, 1);
  tmp.images[1] = cellAt(30, 15, 2);
  TmpImage tall = cellAt(-30, 15, 3);
  tall.hasExtraData = true;
  tall.extraX = -20, tall.extraY = 0, tall.extraWidth = 10, tall.extraHeight = 20;
  tall.extraData.assign(200, 9);
  tall.extraData[0] = 0;
  tall.hasZData = true;
  tall.zData.assign(900, 7);
  tmp.images[3] = tall;
  return tmp;
}

TmpFile reread(const std::vector<uint8_t>& bytes) {
  return TmpFile::fromVirtualFile(VirtualFile::fromBytes(bytes, "clear01.tem"));
}

TEST(Tmp, WriterAndReaderAgree) {
  const TmpFile tmp = sampleTemplate();
  TmpFile back = reread(writeTmpFile(tmp));
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.blockWidth, 60);
  ASSERT_EQ(back.images.size(), 4u);
  EXPECT_EQ(back.presentCount(), 3u);
  EXPECT_EQ(back.getTile(0, 1), nullptr);  // empty cell keeps its place
  // Column 2 lies outside the width of 2 and must give null, not run on into slot 2 of the next
  // row.
  EXPECT_EQ(back.getTile(2, 0), nullptr);
  // Slot 1 * 2 + 1 = 3, behind the empty one.
  const TmpImage* tall = back.getTile(1, 1);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->x, -30);
  EXPECT_EQ(tall->extraHeight, 20);
  EXPECT_EQ(tall->extraData, tmp.images[3]->extraData);
  EXPECT_EQ(tall->zData, tmp.images[3]->zData);
  EXPECT_EQ(tall->terrainType, 13);
  EXPECT_EQ(tall->rampType, 4);
  // 0.2 * 255 is 51, so this value passes through one byte without loss.
  EXPECT_FLOAT_EQ(tall->radarLeft.b, 51 / 255.0f);
  EXPECT_EQ(back.getTile(1, 0)->tileData, tmp.images[1]->tileData);
}

TEST(Tmp, EmptyAndDamagedTemplates) {
  TmpFile none;
  none.width = 0, none.height = 5;
  EXPECT_TRUE(reread(writeTmpFile(none)).images.empty());
  std::vector<uint8_t> bytes = writeTmpFile(sampleTemplate());
  std::vector<uint8_t> huge = bytes;
  huge[0] = 0xFF, huge[1] = 0xFF;  // 65535 × 2 cells do not fit
  EXPECT_THROW(reread(huge), TmpError);
  std::vector<uint8_t> negative = bytes;
  // Bytes 16 to 19 hold the offset of the first cell, directly after the file header.
  negative[16] = 0xF0, negative[17] = 0xFF, negative[18] = 0xFF,
  negative[19] = 0xFF;  // offset −16 counts as 0
  EXPECT_FALSE(reread(negative).images[0].has_value());
  // The tall cell comes last in the file, so the cut hits its data and the earlier cells stay
  // whole.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 100);
  LogCapture capture;
  TmpFile partial = reread(truncated);
  EXPECT_FALSE(partial.images[3].has_value());
  EXPECT_TRUE(partial.images[1].has_value());
  EXPECT_TRUE(capture.contains("cell 3 runs past the end of the file"));
}

TEST(Tmp, ExtraImagesWithImpossibleSizesOrPlacesLeaveTheCellEmpty) {
  struct Case {
    const char* what;
    int32_t extraX, extraY, extraWidth, extraHeight;
  };
  // In each case width times height is 0, so a check on the byte count alone would let them
  // through. The smallest int32 also has no positive counterpart, which rules out taking its
  // magnitude in 32 bits.
  const Case cases[] = {
      {"smallest width (no byte count, but no magnitude either)", 0, 0, INT32_MIN, 0},
      {"smallest height", 0, 0, 0, INT32_MIN},
      {"wider than any picture", 0, 0, 1 << 20, 0},
      {"placed past any template", INT32_MAX, 0, 10, 0},
      {"placed before any template", 0, INT32_MIN, 10, 0},
  };
  for (const Case& c : cases) {
    TmpFile tmp;
    tmp.width = 1, tmp.height = 1;
    TmpImage cell = cellAt(0, 0, 1);
    cell.hasExtraData = true;
    cell.extraX = c.extraX, cell.extraY = c.extraY, cell.extraWidth = c.extraWidth;
    cell.extraHeight = c.extraHeight;
    tmp.images = {cell};
    LogCapture capture;
    const TmpFile back = reread(writeTmpFile(tmp));
    EXPECT_FALSE(back.images.at(0).has_value()) << c.what;
    EXPECT_TRUE(capture.contains("invalid extra image")) << c.what;
    // With its one cell empty the template has nothing to draw, so the bitmap has no width.
    EXPECT_EQ(drawTmpTemplate(back).width(), 0) << c.what;
  }
}

TEST(TmpCellDrawing, DiamondRowsGrowThenShrink) {
  TmpImage cell = cellAt(0, 0, 0);
  // Values run from 1 to 250, so 0 in the bitmap can mean nothing but background.
  for (size_t i = 0; i < cell.tileData.size(); ++i) cell.tileData[i] = static_cast<uint8_t>(i % 250 + 1);
  TmpCellBitmap drawn = drawTmpCell(cell, 60, 30);
  EXPECT_EQ(drawn.bitmap.width(), 60);
  EXPECT_EQ(drawn.bitmap.height(), 30);
  EXPECT_EQ(drawn.dx, 0);
  auto at = [&](int x, int y) { return drawn.bitmap.pixel(x, y)[0]; };
  EXPECT_EQ(at(27, 0), 0);
  EXPECT_EQ(at(28, 0), 1);  // row 0: 4 pixels from column 28
  EXPECT_EQ(at(31, 0), 4);
  EXPECT_EQ(at(32, 0), 0);
  EXPECT_EQ(at(26, 1), 5);                // row 1: 8 pixels from column 26
  EXPECT_EQ(at(0, 14), (420 % 250) + 1);  // row 14: all 60, after 4 + 8 + … + 56 = 420 bytes
  // Row 14 adds its 60 bytes to the 420 before it, so this row begins at byte 480: 480 % 250 + 1 =
  // 231.
  EXPECT_EQ(at(2, 15), (480 % 250) + 1);  // row 15: 56 pixels from column 2
  EXPECT_EQ(at(1, 15), 0);
}

TEST(TmpCellDrawing, ExtraImageAboveMakesTheBitmapTallerAndOverlays) {
  TmpImage cell = cellAt(100, 50, 4);
  cell.hasExtraData = true;
  // The extra image begins at 30, which is 20 rows above the cell's y of 50, and 10 columns in
  // from its x of 100. It ends at 55, above the cell's lower edge at 80, so the bitmap grows at
  // the top alone.
  cell.extraX = 110, cell.extraY = 30, cell.extraWidth = 5, cell.extraHeight = 25;
  cell.extraData.assign(125, 8);
  cell.extraData[0] = 0;  // transparent: the diamond shows through nowhere here, background stays 0
  TmpCellBitmap drawn = drawTmpCell(cell, 60, 30);
  EXPECT_EQ(drawn.bitmap.height(), 30 + 20);
  EXPECT_EQ(drawn.bitmap.width(), 60);
  EXPECT_EQ(drawn.dy, 20);
  EXPECT_EQ(drawn.dx, 0);
  EXPECT_EQ(drawn.bitmap.pixel(29, 20)[0], 4);  // diamond top row, moved down by 20
  EXPECT_EQ(drawn.bitmap.pixel(10, 0)[0], 0);
  EXPECT_EQ(drawn.bitmap.pixel(11, 0)[0], 8);
  EXPECT_EQ(drawn.bitmap.pixel(12, 24)[0], 8);  // the extra image overlays the diamond
}

TEST(TmpCellDrawing, TemplateBitmapCoversEveryCell) {
  Bitmap all = drawTmpTemplate(reread(writeTmpFile(sampleTemplate())));
  EXPECT_EQ(all.width(), 120);  // x from −30 to 90
  EXPECT_EQ(all.height(), 45);  // y from 0 to 45
  // The leftmost cell lies at -30, so the cell at x 0 moves right by 30 in the bitmap.
  EXPECT_EQ(all.pixel(30 + 29, 0)[0], 1);
  EXPECT_EQ(all.pixel(29, 15)[0], 3);
  // The extra image at x -20 starts in column 10; (11, 1) is its byte 1 * 10 + 1 = 11, which holds
  // 9.
  EXPECT_EQ(all.pixel(11, 1)[0], 9);
  TmpImage farAway = cellAt(0, 0, 1);
  farAway.hasExtraData = true;
  // A bitmap holding both the cell and this one pixel would be two billion columns wide, so
  // drawing has to refuse it.
  farAway.extraX = 2000000000, farAway.extraWidth = 1, farAway.extraHeight = 1;
  farAway.extraData = {1};
  EXPECT_THROW(drawTmpCell(farAway, 60, 30), TmpError);
}

}  // namespace
}  // namespace veldrun
