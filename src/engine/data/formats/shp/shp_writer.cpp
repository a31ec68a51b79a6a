/*
 * Serialises a ShpFile into the standard SHP layout: an 8-byte file header, one 24-byte header for
 * each frame, then the data blocks. All blocks are encoded first, because each frame header needs
 * an offset that depends on the sizes of the blocks before it. Compression is chosen per frame,
 * and the row formats mirror what decodeShpFrame reads.
 */
#include "engine/data/formats/shp/shp_writer.h"

#include "common/error.h"
#include "engine/data/data_stream.h"

namespace veldrun {

namespace {

// Lets a frame that has a size but no data be written as fully transparent.
uint8_t pixelAt(const ShpImage& image, size_t i) {
  return image.hasData() ? image.imageData[i] : 0;
}

// Runs of transparent pixels become (0, count); other pixels stay literal.
void encodeRunLengthRow(const ShpImage& image, int row, DataStream& out) {
  DataStream coded;
  const size_t start = static_cast<size_t>(row) * image.width;
  for (int x = 0; x < image.width;) {
    const uint8_t value = pixelAt(image, start + x);
    if (value != 0) {
      coded.writeUint8(value);
      ++x;
      continue;
    }
    // The count is one byte, so 300 transparent pixels become (0, 255) and (0, 45).
    int run = 0;
    while (x < image.width && run < 255 && pixelAt(image, start + x) == 0) ++run, ++x;
    coded.writeUint8(0).writeUint8(static_cast<uint8_t>(run));
  }
  // The row is coded into its own stream first because its length goes in front, counting these
  // two bytes too: pixels 5 0 0 0 7 become 05 00 03 07 with a length of 6.
  out.writeUint16(static_cast<uint16_t>(coded.byteLength() + 2));
  out.writeUint8Array(coded.bytes());
}

}  // namespace

std::vector<uint8_t> encodeShpFrame(const ShpImage& image, ShpCompression compression) {
  DataStream out;
  for (int row = 0; row < image.height; ++row) {
    const size_t start = static_cast<size_t>(row) * image.width;
    switch (compression) {
      case ShpCompression::Raw:
        for (int x = 0; x < image.width; ++x) out.writeUint8(pixelAt(image, start + x));
        break;
      case ShpCompression::RawRows:
        // Every row carries the same length word, the width plus the word's own two bytes.
        out.writeUint16(static_cast<uint16_t>(image.width + 2));
        for (int x = 0; x < image.width; ++x) out.writeUint8(pixelAt(image, start + x));
        break;
      case ShpCompression::RunLength:
        encodeRunLengthRow(image, row, out);
        break;
    }
  }
  return out.toBytes();
}

std::vector<uint8_t> writeShpFile(const ShpFile& shp, ShpCompression compression) {
  std::vector<ShpCompression> kinds(shp.images().size(), compression);
  return writeShpFile(shp, kinds);
}

std::vector<uint8_t> writeShpFile(const ShpFile& shp, std::span<const ShpCompression> kinds) {
  // Checked up front because the loops below index frames and kinds together.
  if (kinds.size() != shp.images().size()) throw Error("SHP writer: one compression kind per frame");
  std::vector<std::vector<uint8_t>> blocks;
  for (size_t i = 0; i < kinds.size(); ++i) blocks.push_back(encodeShpFrame(shp.images()[i], kinds[i]));

  DataStream out;
  // The leading zero is what makes fromVirtualFile take the standard header path.
  out.writeInt16(0)
      .writeInt16(static_cast<int16_t>(shp.width()))
      .writeInt16(static_cast<int16_t>(shp.height()));
  out.writeInt16(static_cast<int16_t>(shp.numImages()));
  // Data starts right after the headers: with 2 frames, at 8 + 48 = 56. If the first block has 30
  // bytes, the second starts at 86.
  int64_t dataOffset = 8 + 24 * static_cast<int64_t>(kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) {
    const ShpImage& image = shp.images()[i];
    out.writeInt16(static_cast<int16_t>(image.x)).writeInt16(static_cast<int16_t>(image.y));
    out.writeInt16(static_cast<int16_t>(image.width)).writeInt16(static_cast<int16_t>(image.height));
    // The kind byte is followed by 11 zero bytes, the gap that the reader skips before the offset.
    out.writeUint8(static_cast<uint8_t>(kinds[i])).writeUint8(0).writeUint8(0).writeUint8(0);
    out.writeUint32(0).writeUint32(0);
    // An empty block stores offset 0 and does not move `dataOffset`.
    out.writeInt32(blocks[i].empty() ? 0 : static_cast<int32_t>(dataOffset));
    dataOffset += static_cast<int64_t>(blocks[i].size());
  }
  // Must keep frame order with no padding, since the offsets above assume both.
  for (const auto& block : blocks) out.writeUint8Array(block);
  return out.toBytes();
}

}  // namespace veldrun
