/*
 * Encodes pixel arrays as PCX byte vectors: 8-bit indexed, true colour as three 8-bit planes, or
 * 1-bit planar. Each writer checks the size first, writes the 128-byte header, then reuses one
 * line buffer for every row and plane and run-length codes it. The indexed kind ends with a marker
 * byte and 256 colours, while the planar kind keeps its 16 colours in the header.
 */
#include "engine/data/formats/pcx/pcx_writer.h"

#include <algorithm>

#include "common/error.h"
#include "engine/data/data_stream.h"

namespace veldrun {

namespace {

// `count` colours as r, g, b bytes; missing ones black.
void writeColors(DataStream& out, std::span<const Color> colors, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Color c = i < colors.size() ? colors[i] : Color{};
    out.writeUint8(channelByte(c.r)).writeUint8(channelByte(c.g)).writeUint8(channelByte(c.b));
  }
}

void writeHeader(DataStream& out, int width, int height, int bitsPerPixel, int planes, int bytesPerLine,
                 std::span<const Color> palette16) {
  // The fields from here on take 70 bytes in the fixed PCX order, so the zero loop at the end adds
  // 58 to reach offset 128, where the image data starts.
  out.writeUint8(10).writeUint8(5).writeUint8(1).writeUint8(static_cast<uint8_t>(bitsPerPixel));
  out.writeUint16(0).writeUint16(0);
  // The far corner is stored as the last column and row, not as a size: 320x200 is written as 319
  // and 199.
  out.writeUint16(static_cast<uint16_t>(width - 1)).writeUint16(static_cast<uint16_t>(height - 1));
  out.writeUint16(72).writeUint16(72);
  writeColors(out, palette16, 16);
  out.writeUint8(0).writeUint8(static_cast<uint8_t>(planes)).writeUint16(static_cast<uint16_t>(bytesPerLine));
  out.writeUint16(1);
  while (out.position() < 128) out.writeUint8(0);
}

// Runs never cross a line, which every reader accepts.
void writeRunLengthLine(DataStream& out, std::span<const uint8_t> line) {
  for (size_t i = 0; i < line.size();) {
    size_t run = 1;
    while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
    // A byte with both top bits set would be read as a count, so even a single one needs a count
    // byte: a lone 0xC5 becomes C1 C5. Three 0x07 bytes become C3 07, and a lone 0x07 stays bare.
    // The count has six bits, hence the cap of 63.
    if (run > 1 || (line[i] & 0xC0) == 0xC0) out.writeUint8(static_cast<uint8_t>(0xC0 | run));
    out.writeUint8(line[i]);
    i += run;
  }
}

int evenBytesPerLine(int bytes) {
  return bytes + (bytes & 1);
}

// `have` may exceed the need, and the surplus is ignored; 10x4 at 3 bytes a pixel needs at least
// 120.
void checkSize(int width, int height, size_t have, size_t perPixel) {
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
      have < static_cast<size_t>(width) * height * perPixel) {
    throw Error("PCX writer: pixel data does not match the size");
  }
}

}  // namespace

std::vector<uint8_t> writeIndexedPcx(int width, int height, std::span<const uint8_t> indices,
                                     std::span<const Color> palette) {
  checkSize(width, height, indices.size(), 1);
  DataStream out;
  const int bytesPerLine = evenBytesPerLine(width);
  writeHeader(out, width, height, 8, 1, bytesPerLine, {});
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < height; ++y) {
    // Only `width` bytes are overwritten, so the pad byte of an odd width keeps its initial zero.
    std::copy_n(indices.begin() + static_cast<ptrdiff_t>(y) * width, width, line.begin());
    writeRunLengthLine(out, line);
  }
  // Readers look for this marker 769 bytes before the end, so nothing may follow the 256 colours.
  out.writeUint8(12);
  writeColors(out, palette, 256);
  return out.toBytes();
}

std::vector<uint8_t> writeRgbPcx(int width, int height, std::span<const uint8_t> rgb) {
  checkSize(width, height, rgb.size(), 3);
  DataStream out;
  const int bytesPerLine = evenBytesPerLine(width);
  writeHeader(out, width, height, 8, 3, bytesPerLine, {});
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < height; ++y) {
    // Each row is stored as all its reds, then greens, then blues.
    for (size_t plane = 0; plane < 3; ++plane) {
      for (int x = 0; x < width; ++x)
        line[static_cast<size_t>(x)] = rgb[(static_cast<size_t>(y) * width + x) * 3 + plane];
      writeRunLengthLine(out, line);
    }
  }
  return out.toBytes();
}

std::vector<uint8_t> writePlanarPcx(int width, int height, int planes, std::span<const uint8_t> indices,
                                    std::span<const Color> palette16) {
  checkSize(width, height, indices.size(), 1);
  if (planes < 1 || planes > 4) throw Error("PCX writer: 1 to 4 planes");
  DataStream out;
  const int bytesPerLine = evenBytesPerLine((width + 7) / 8);
  writeHeader(out, width, height, 1, planes, bytesPerLine, palette16);
  std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine));
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < planes; ++plane) {
      // Bits are only ORed in below, so bits of the previous plane would remain without this.
      std::fill(line.begin(), line.end(), 0);
      for (int x = 0; x < width; ++x) {
        // Plane p takes bit p of the index, leftmost pixel in the top bit: index 5 at x = 10 sets
        // mask 0x20 of byte 1 in planes 0 and 2.
        if (indices[static_cast<size_t>(y) * width + x] >> plane & 1)
          line[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      writeRunLengthLine(out, line);
    }
  }
  return out.toBytes();
}

}  // namespace veldrun
