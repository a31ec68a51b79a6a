/*
 * Writes SHP sprite files, reads them back and compares frames, canvas size and logged warnings.
 * frame and sampleShp build the pictures, reread parses bytes, and handMadeShp lays out a
 * one-frame file by hand for contents the writer would not produce. Damage inside a file is
 * expected to give padded or empty frames, not an exception. The later tests cover what is built
 * on a read file: clipping, the split into pictures and shadows, merging several files and drawing
 * sheets. A LogCapture has to exist before the read whose messages it checks.
 */
#include "engine/data/formats/shp/shp_file.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/data/data_stream.h"
#include "engine/data/formats/shp/image_utils.h"
#include "engine/data/formats/shp/shp_aggregator.h"
#include "engine/data/formats/shp/shp_writer.h"

namespace veldrun {
namespace {

// Every third pixel is 0, the transparent index, so each row mixes runs and plain pixels: seed 1
// gives 0, 2, 3, 0, 5, 6 and so on. Keep seed + i below 256, or a pixel may wrap to 0.
ShpImage frame(int x, int y, int w, int h, uint8_t seed) {
  ShpImage image{x, y, w, h, {}};
  for (int i = 0; i < w * h; ++i) image.imageData.push_back(i % 3 == 0 ? 0 : static_cast<uint8_t>(seed + i));
  return image;
}

// The frames reach to column 1 + 5 = 6 and row 1 + 4 = 5, which makes the canvas 6 by 5. The empty
// frame in the middle has to keep its place in the numbering.
ShpFile sampleShp() {
  ShpFile shp("sample.shp");
  shp.addImage(frame(0, 0, 4, 3, 1));
  shp.addImage(frame(2, 1, 3, 2, 50));
  shp.addImage(ShpImage{});  // empty frame
  shp.addImage(frame(1, 1, 5, 4, 100));
  return shp;
}

ShpFile reread(const std::vector<uint8_t>& bytes, std::string name = "t.shp") {
  return ShpFile::fromVirtualFile(VirtualFile::fromBytes(bytes, std::move(name)));
}

// A file with hand-made frame data: one frame of w × h, given kind and block.
std::vector<uint8_t> handMadeShp(int w, int h, uint8_t kind, const std::vector<uint8_t>& block) {
  DataStream out;
  // The reserved field is 0, then come the canvas size and a count of one frame.
  out.writeInt16(0).writeInt16(static_cast<int16_t>(w)).writeInt16(static_cast<int16_t>(h)).writeInt16(1);
  out.writeInt16(0).writeInt16(0).writeInt16(static_cast<int16_t>(w)).writeInt16(static_cast<int16_t>(h));
  out.writeUint8(kind);
  for (int i = 0; i < 11; ++i) out.writeUint8(0);
  // The offset of the data: 8 bytes of file header and 24 of frame header come before the block.
  out.writeInt32(32);
  out.writeUint8Array(block);
  return out.toBytes();
}

TEST(Shp, EveryFrameKindRoundTrips) {
  const ShpFile shp = sampleShp();
  for (ShpCompression kind : {ShpCompression::Raw, ShpCompression::RawRows, ShpCompression::RunLength}) {
    LogCapture capture;
    ShpFile back = reread(writeShpFile(shp, kind));
    // A file from the writer must read without a warning, whichever kind it uses.
    EXPECT_EQ(capture.count(LogLevel::Warn), 0u) << int(kind);
    ASSERT_EQ(back.numImages(), 4) << int(kind);
    EXPECT_EQ(back.width(), shp.width());
    EXPECT_EQ(back.height(), shp.height());
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(back.images()[i].x, shp.images()[i].x);
      EXPECT_EQ(back.images()[i].y, shp.images()[i].y);
      EXPECT_EQ(back.images()[i].imageData, shp.images()[i].imageData) << int(kind) << " frame " << i;
    }
  }
}

TEST(Shp, RunLengthRunPastTheEdgeIsClampedAndRowsStartAtTheirOwnRecord) {
  // Row 0: pixel 5, then a transparent run of 200 (past the edge), then 6 (dropped).
  // Row 1: a short record holding one pixel; row 2: pixels 7, 8, 9, 10 (10 beyond the width).
  const std::vector<uint8_t> block = {6, 0, 5, 0, 200, 6, 3, 0, 1, 6, 0, 7, 8, 9, 10};
  // Each record starts with a two-byte length that counts itself: 6 covers 5, the pair 0 and 200,
  // and 6; 3 covers the single 1; 6 covers 7 to 10.
  LogCapture capture;
  ShpFile shp = reread(handMadeShp(3, 3, 3, block));
  ASSERT_EQ(shp.numImages(), 1);
  // The run of 200 fills columns 1 and 2 and stops there. Row 1 has one pixel, so its other two
  // stay 0 instead of taking bytes from row 2.
  EXPECT_EQ(shp.images()[0].imageData, (std::vector<uint8_t>{5, 0, 0, 1, 0, 0, 7, 8, 9}));
}

TEST(Shp, RawRowsArePackedOneAfterTheOther) {
  // Rows of 1 and 3 bytes fill the 2 × 2 frame in order.
  const std::vector<uint8_t> block = {3, 0, 1, 5, 0, 2, 3, 4};
  // The lengths 3 and 5 leave one and three pixels after their two length bytes. The short first
  // row is not padded, unlike in run-length frames.
  EXPECT_EQ(reread(handMadeShp(2, 2, 2, block)).images()[0].imageData, (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST(Shp, DamagedFramesDegradeWithoutAbortingTheFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> pixels;
    const char* warning;
  };
  // An unknown kind gives a blank frame and missing pixels become 0, while a frame with no bytes
  // at all keeps no buffer. The record claiming 50 bytes is read as far as the block goes.
  const Case cases[] = {
      {"unknown kind", handMadeShp(2, 1, 9, {1, 2}), {0, 0}, "ShpFile: Unknown compression type 9"},
      {"short raw data", handMadeShp(2, 2, 1, {1, 2, 3}), {1, 2, 3, 0}, nullptr},
      {"no data at all", handMadeShp(2, 2, 3, {}), {}, "Zero or negative image data length (0)"},
      {"row record past the end", handMadeShp(2, 2, 3, {50, 0, 1}), {1, 0, 0, 0}, nullptr},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    ShpFile shp = reread(c.bytes);
    ASSERT_EQ(shp.numImages(), 1) << c.what;
    EXPECT_EQ(shp.images()[0].imageData, c.pixels) << c.what;
    // A null warning means that the log is not checked for this case, not that it must be silent.
    if (c.warning) {
      EXPECT_TRUE(capture.contains(c.warning)) << c.what;
    }
  }
}

TEST(Shp, FrameCountLimitIs4096) {
  for (int count : {4096, 4097}) {
    ShpFile shp("many.shp");
    // The pixel runs from 1 to 255, so no frame consists of the transparent index alone.
    for (int i = 0; i < count; ++i) shp.addImage(ShpImage{0, 0, 1, 1, {static_cast<uint8_t>(i % 255 + 1)}});
    LogCapture capture;
    ShpFile back = reread(writeShpFile(shp, ShpCompression::Raw));
    // One frame too many rejects the whole list; the first 4096 are not kept.
    EXPECT_EQ(back.numImages(), count == 4096 ? 4096 : 0);
    EXPECT_EQ(capture.contains("Invalid number of images: 4097. Stopping parse."), count == 4097);
  }
}

TEST(Shp, FrameBeforeAnEmptyFrameReadsToTheEndOfTheFile) {
  ShpFile shp("tail.shp");
  shp.addImage(frame(0, 0, 2, 2, 1));
  shp.addImage(frame(0, 0, 3, 2, 9));
  // Its offset of 0 cannot serve as the end of the frame before it, so that frame's length must
  // come from the file size.
  shp.addImage(ShpImage{});  // offset 0
  ShpFile back = reread(writeShpFile(shp, ShpCompression::RunLength));
  EXPECT_EQ(back.images()[1].imageData, shp.images()[1].imageData);
  EXPECT_FALSE(back.images()[2].hasData());
}

TEST(Shp, NonStandardHeaderTakesTheCanvasFromTheFrames) {
  std::vector<uint8_t> bytes = writeShpFile(sampleShp(), ShpCompression::Raw);
  // Shift the frame count into offset 0 and the frame headers to offset 2, as older files have them.
  std::vector<uint8_t> older = {4, 0};
  // Eight header bytes are replaced by two, so what follows moves forward by six.
  older.insert(older.end(), bytes.begin() + 8, bytes.end());
  for (size_t f = 0; f < 4; ++f) {
    // The data offset is the last four bytes of a 24-byte frame header, hence 20 bytes in.
    const size_t at = 2 + f * 24 + 20;
    int32_t offset = older[at] | older[at + 1] << 8;
    // The first frame's data moves from 104 to 98. The empty frame's 0 stays, because it marks
    // missing data rather than a position.
    if (offset) offset -= 6;
    // Two bytes are enough to rewrite, as this small file has no offset above 65535.
    older[at] = static_cast<uint8_t>(offset), older[at + 1] = static_cast<uint8_t>(offset >> 8);
  }
  LogCapture capture;
  ShpFile shp = reread(older, "old.shp");
  EXPECT_TRUE(capture.contains("Non-standard SHP header (reserved field was 4)"));
  ASSERT_EQ(shp.numImages(), 4);
  EXPECT_EQ(shp.width(), 6);  // frame 3: x 1 + width 5
  EXPECT_EQ(shp.height(), 5);
  EXPECT_EQ(shp.images()[3].imageData, sampleShp().images()[3].imageData);
}

TEST(Shp, NegativeSizesAreEmptyFrames) {
  std::vector<uint8_t> bytes = handMadeShp(2, 2, 1, {1, 2, 3, 4});
  // Bytes 12 and 13 follow the 8-byte file header and the frame's x and y; 0xFFFE read as a signed
  // 16-bit number is -2.
  bytes[12] = 0xFE, bytes[13] = 0xFF;  // frame width -2
  ShpFile shp = reread(bytes);
  // The frame still counts, so the numbers of later frames would not shift.
  ASSERT_EQ(shp.numImages(), 1);
  EXPECT_EQ(shp.images()[0].width, 0);
  EXPECT_FALSE(shp.images()[0].hasData());
}

TEST(Shp, GetImageAddImageAndClip) {
  ShpFile shp = sampleShp();
  EXPECT_EQ(shp.width(), 6);
  EXPECT_EQ(shp.height(), 5);
  try {
    shp.getImage(4);
    ADD_FAILURE();
  } catch (const ImageIndexRangeError& e) {
    EXPECT_STREQ(e.what(),
                 "Image index out of bounds (file=sample.shp, index=4, numImages=4, images.length=4)");
  }
  // Gives a new file; the source is still used for the comparison below.
  ShpFile clipped = shp.clip(2, 2);
  EXPECT_EQ(clipped.width(), 2);
  EXPECT_EQ(clipped.images()[0].width, 2);
  EXPECT_EQ(clipped.images()[0].height, 2);
  const auto& source = shp.images()[0].imageData;
  // The source row is 4 pixels wide, so the second clipped row starts at pixel 4.
  EXPECT_EQ(clipped.images()[0].imageData,
            (std::vector<uint8_t>{source[0], source[1], source[4], source[5]}));
}

TEST(Shp, ShadowFrameConvention) {
  EXPECT_EQ(usableFrameCount(1, true), 1);
  // With shadows, half the frames are pictures, rounded down: 7 / 2 = 3. A lone frame still counts
  // as a picture.
  EXPECT_EQ(usableFrameCount(7, true), 3);
  EXPECT_EQ(usableFrameCount(7, false), 7);
  // A shadow lies half the file after its picture: 2 + 8 / 2 = 6.
  EXPECT_EQ(shadowFrameIndex(2, 8), 6);
}

TEST(ShpAggregator, PicturesFirstThenShadowsAndEachFileOnce) {
  auto shadowed = std::make_shared<ShpFile>(sampleShp());  // 4 frames: 2 pictures + 2 shadows
  auto plain = std::make_shared<ShpFile>("plain.shp");
  plain->addImage(frame(0, 0, 2, 2, 7));
  // The same file is passed twice. It is recognised by its pointer and must add frames once.
  AggregatedShp merged = ShpAggregator::aggregate(
      {ShpAggregator::getShpFrameInfo(shadowed, true), ShpAggregator::getShpFrameInfo(plain, false),
       ShpAggregator::getShpFrameInfo(shadowed, true)},
      "merged");
  // Pictures 0 and 1 come from the first file and 2 from the plain one; the shadows 3 to 5 follow
  // in the same order, so the shadow of frame n is n + 3.
  ASSERT_EQ(merged.file.numImages(), 6);
  EXPECT_EQ(merged.firstFrameOf(shadowed.get()), 0);
  EXPECT_EQ(merged.firstFrameOf(plain.get()), 2);
  EXPECT_EQ(merged.firstFrames.size(), 2u);
  EXPECT_EQ(merged.file.images()[2].imageData, plain->images()[0].imageData);
  EXPECT_EQ(merged.file.images()[3].imageData, shadowed->images()[2].imageData);  // shadow of picture 0
  EXPECT_EQ(merged.file.images()[4].imageData, shadowed->images()[3].imageData);
  EXPECT_FALSE(merged.file.images()[5].hasData());  // the plain file has no shadow
}

TEST(ImageUtils, SheetPlacesFramesAndCentresSquareCells) {
  ShpFile shp("s.shp");
  shp.addImage(ShpImage{0, 0, 4, 2, std::vector<uint8_t>(8, 3)});
  shp.addImage(ShpImage{1, 0, 1, 1, {9}});
  // The frames reach to 4 by 2, so two cells side by side make 8 by 2. The second frame starts at
  // x 1 in its cell, which puts its pixel at 4 + 1 = 5.
  Bitmap sheet = convertShpToBitmap(shp);
  EXPECT_EQ(sheet.width(), 8);
  EXPECT_EQ(sheet.height(), 2);
  EXPECT_EQ(sheet.pixel(5, 0)[0], 9);
  EXPECT_EQ(sheet.pixel(5, 0)[3], 255);
  EXPECT_EQ(sheet.pixel(4, 0)[3], 0);
  // A square cell takes the longer side, 4, and the 2-row frame moves down by (4 - 2) / 2 = 1.
  Bitmap square = convertShpToBitmap(shp, {.square = true, .columns = {}, .frame = {}});
  EXPECT_EQ(square.width(), 8);
  EXPECT_EQ(square.height(), 4);
  EXPECT_EQ(square.pixel(0, 1)[0], 3);  // centred one row down
  EXPECT_EQ(square.pixel(0, 0)[3], 0);
  Palette palette = greyscalePalette();
  // Picking one frame draws a single cell of the full canvas width, with the frame still at its
  // own x of 1.
  Bitmap canvas = convertShpToCanvas(shp, palette, {.square = false, .columns = {}, .frame = 1});
  EXPECT_EQ(canvas.width(), 4);
  EXPECT_EQ(canvas.pixel(1, 0)[1], 9);
  EXPECT_THROW(convertShpToCanvas(shp, palette, {.square = false, .columns = {}, .frame = 2}),
               ImageIndexRangeError);
}

}  // namespace
}  // namespace veldrun
