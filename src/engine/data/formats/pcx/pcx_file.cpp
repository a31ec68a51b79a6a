/*
 * Decodes a PCX image into an RGBA bitmap as it is constructed. The header is read and checked
 * first, then the palette is located, then one run-length reader feeds the plane lines from which
 * pixels are assembled row by row. Unsupported layouts, impossible sizes and missing palettes
 * throw PcxError before the bitmap is allocated, while pixel data that ends early yields zeros.
 */
#include "engine/data/formats/pcx/pcx_file.h"

#include "engine/data/formats/binary/little_endian.h"

#include <algorithm>
#include <array>

#include "engine/data/formats/png_writer.h"

namespace veldrun {

namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kTrailingPaletteSize = 768;
constexpr uint8_t kTrailingPaletteMarker = 12;

struct PcxHeader {
  int bitsPerPixel = 0;
  int planes = 0;
  int bytesPerLine = 0;
  // Kept in 64 bits so that reversed bounds give zero or a negative number, which the constructor
  // can reject.
  int64_t width = 0;
  int64_t height = 0;
};

// The run-length coded values of the image; runs carry over from one line
// or plane to the next. Past the end of the data every value is 0.
class RunLengthReader {
 public:
  // Holds a view only, so the bytes must outlive the reader.
  explicit RunLengthReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t next() {
    // A loop, not a call per marker: files may hold any number of empty runs.
    while (runLeft_ == 0) {
      if (at_ >= data_.size()) return 0;
      const uint8_t code = data_[at_++];
      // A byte with both top bits set starts a run whose length is its low six bits: 0xC5 0x07
      // yields 7 five times. Other bytes stand for themselves, so a single value of 0xC0 or more
      // has to be coded as a run of one.
      if ((code & 0xC0) != 0xC0) return code;
      runLeft_ = code & 0x3F;
      // A run marker at the very end has no value byte and repeats 0.
      runValue_ = at_ < data_.size() ? data_[at_++] : 0;
    }
    --runLeft_;
    return runValue_;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
  int runLeft_ = 0;
  uint8_t runValue_ = 0;
};

// One line of one plane: bytesPerLine values.
void readPlaneLine(RunLengthReader& reader, std::vector<uint8_t>& line) {
  // Takes the full stored line, which may be wider than the image. Stopping at the image width
  // would leave padding values to be read as the start of the next line.
  for (uint8_t& value : line) value = reader.next();
}

// Pure magenta (255, 0, 255) gets alpha 0 and keeps its RGB values; every other colour is opaque.
// The test is on the final colour, so it applies to all three kinds of image.
void setPixel(Bitmap& bitmap, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  uint8_t* out = bitmap.pixel(x, y);
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = (r == 255 && g == 0 && b == 255) ? 0 : 255;
}

PcxKind kindOf(const PcxHeader& header) {
  if (header.bitsPerPixel == 8) {
    if (header.planes == 1) return PcxKind::Indexed8;
    if (header.planes == 3) return PcxKind::Rgb24;
    throw PcxError("Unsupported PCX plane count for 8 bpp: " + std::to_string(header.planes));
  }
  if (header.bitsPerPixel == 1) {
    if (header.planes >= 1 && header.planes <= 4) return PcxKind::Planar16;
    throw PcxError("Unsupported PCX plane count for 1 bpp: " + std::to_string(header.planes));
  }
  throw PcxError("Unsupported bpp: " + std::to_string(header.bitsPerPixel));
}

}  // namespace

std::string_view pcxKindName(PcxKind kind) {
  switch (kind) {
    case PcxKind::Indexed8:
      return "indexed8";
    case PcxKind::Rgb24:
      return "rgb24";
    case PcxKind::Planar16:
      return "planar16";
  }
  return "";
}

PcxFile::PcxFile(const DataStream& stream) {
  std::span<const uint8_t> bytes = stream.bytes();
  // The emptiness test must come first, since bytes[0] does not exist in an empty stream.
  if (bytes.empty() || bytes[0] != 10) throw PcxError("Not a PCX File");
  if (bytes.size() < kHeaderSize) throw PcxError();
  PcxHeader header;
  header.bitsPerPixel = bytes[3];
  header.planes = bytes[65];
  header.bytesPerLine = le::u16(bytes, 66);
  // The bounds are inclusive: from 0 to 319 is 320 pixels.
  header.width = int64_t{le::u16(bytes, 8)} - le::u16(bytes, 4) + 1;
  header.height = int64_t{le::u16(bytes, 10)} - le::u16(bytes, 6) + 1;
  // Throws for unsupported layouts, so from here on planes is 1 or 3 at 8 bits and 1 to 4 at 1
  // bit. The buffers and palette lookups below depend on those limits.
  kind_ = kindOf(header);
  if (header.width <= 0 || header.height <= 0 || header.bytesPerLine == 0) throw PcxError();
  // Checked before the sizes are narrowed to int and before memory is set aside for them.
  if (!bitmapSizeAllowed(header.width, header.height)) {
    throw PcxError("PCX image " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                   " is too large");
  }
  const int width = static_cast<int>(header.width);
  const int height = static_cast<int>(header.height);

  std::span<const uint8_t> pixelData = bytes.subspan(kHeaderSize);
  std::span<const uint8_t> trailingPalette;
  if (kind_ == PcxKind::Indexed8) {
    // The palette and its marker must lie after the header, not over it.
    if (bytes.size() < kHeaderSize + kTrailingPaletteSize + 1 ||
        bytes[bytes.size() - kTrailingPaletteSize - 1] != kTrailingPaletteMarker) {
      throw PcxError("Could not find 256 color palette.");
    }
    trailingPalette = bytes.last(kTrailingPaletteSize);
    // Leaves out the marker and the palette, 769 bytes in all, so that they are not decoded as
    // pixels when the image data falls short.
    pixelData = bytes.subspan(kHeaderSize, bytes.size() - kHeaderSize - kTrailingPaletteSize - 1);
  }

  // A run of two bytes gives at most 63 values: data that cannot hold the
  // image's lines even so is not an image, however tolerant of damage.
  const uint64_t values = uint64_t{static_cast<uint16_t>(header.bytesPerLine)} * header.planes * height;
  // Pairs are rounded up because a lone last byte can still be a run marker: 11 bytes count as 6
  // pairs, at most 378 values. The data need only be able to reach the size; shorter content is
  // filled with zeros.
  if (values > (uint64_t{pixelData.size()} + 1) / 2 * 63) {
    throw PcxError("PCX data of " + std::to_string(pixelData.size()) + " bytes cannot hold a " +
                   std::to_string(width) + "x" + std::to_string(height) + " image");
  }
  rgba_ = Bitmap(width, height, PixelFormat::Rgba);
  // One reader serves the whole image, because a run may cross from one line or plane into the
  // next.
  RunLengthReader reader(pixelData);
  std::vector<std::vector<uint8_t>> planes(static_cast<size_t>(header.planes),
                                           std::vector<uint8_t>(static_cast<size_t>(header.bytesPerLine)));
  const size_t lineBytes = static_cast<size_t>(header.bytesPerLine);
  for (int y = 0; y < height; ++y) {
    // The planes of a row are stored one after another, so all must be read before its first pixel
    // can be put together.
    for (auto& plane : planes) readPlaneLine(reader, plane);
    for (int x = 0; x < width; ++x) {
      const size_t column = static_cast<size_t>(x);
      if (kind_ == PcxKind::Indexed8) {
        // Columns beyond the stored line use index 0. An index is at most 255, so its three bytes
        // end within the 768 of the palette.
        const size_t index = column < lineBytes ? planes[0][column] : 0;
        const uint8_t* c = &trailingPalette[index * 3];
        setPixel(rgba_, x, y, c[0], c[1], c[2]);
      } else if (kind_ == PcxKind::Rgb24) {
        auto channel = [&](size_t p) -> uint8_t { return column < lineBytes ? planes[p][column] : 0; };
        setPixel(rgba_, x, y, channel(0), channel(1), channel(2));
      } else {
        // Each byte holds eight pixels, leftmost in the highest bit: x = 10 is bit 5 of byte 1.
        const size_t byte = column / 8;
        const int bit = 7 - static_cast<int>(column % 8);
        size_t index = 0;
        for (size_t p = 0; p < planes.size(); ++p) {
          // Plane p supplies bit p of the index, so a pixel set in planes 0 and 2 only has index
          // 5.
          if (byte < lineBytes && (planes[p][byte] >> bit & 1)) index |= size_t{1} << p;
        }
        // The 16-colour palette sits in the header from byte 16. With at most four planes the
        // index ends at 15, whose colour is bytes 61 to 63, well inside the 128 already checked.
        const uint8_t* c = &bytes[16 + index * 3];
        setPixel(rgba_, x, y, c[0], c[1], c[2]);
      }
    }
  }
}

std::vector<uint8_t> PcxFile::toPng() const {
  // The 4 is the number of bytes per pixel, matching the Rgba bitmap filled by the constructor.
  return encodePng(rgba_.data(), width(), height(), 4);
}

}  // namespace veldrun
