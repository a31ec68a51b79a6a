/*
 * Parses SHP files into frames of palette indices and offers lookup, appending and clipping on the
 * result. Parsing reads the file header, then all frame headers, and only then the pixels, because
 * a block's length is derived from the next frame's offset. Each block goes to a decoder chosen by
 * its compression kind, which fills a zeroed buffer, so bad or short data leaves transparent
 * pixels. Limits on frame count and decoded size are checked before the memory is allocated.
 */
#include "engine/data/formats/shp/shp_file.h"

#include "engine/data/formats/binary/little_endian.h"

#include <algorithm>

#include "common/log.h"
#include "engine/data/formats/bitmap/bitmap.h"

namespace veldrun {

namespace {

// Must equal what readFrameHeader consumes: four 16-bit fields, the kind byte, 11 skipped bytes
// and a 32-bit offset.
constexpr size_t kFrameHeaderSize = 24;

struct FrameHeader {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int kind = 0;
  int64_t offset = 0;
};

FrameHeader readFrameHeader(DataStream& stream) {
  FrameHeader header;
  header.x = stream.readInt16();
  header.y = stream.readInt16();
  // Negative sizes are empty frames.
  header.width = std::max<int>(0, stream.readInt16());
  header.height = std::max<int>(0, stream.readInt16());
  header.kind = stream.readUint8();
  stream.skip(11);
  header.offset = stream.readInt32();
  return header;
}

// The bytes from a frame's offset to the next frame's data (or the end).
int64_t frameDataLength(const std::vector<FrameHeader>& headers, size_t i, int64_t fileSize) {
  const int64_t own = headers[i].offset;
  // Returning 0 makes the caller skip the frame, so an offset outside the file never reaches
  // subspan.
  if (own < 0 || own > fileSize) return 0;
  int64_t length = fileSize - own;
  // With offsets 100 and 160 in a 200-byte file the lengths are 60 and 40. A next offset below
  // this one, such as the 0 our writer stores for an empty frame, is ignored and the block runs to
  // the end of the file; the decoders stop by themselves once the frame is done.
  if (i + 1 < headers.size() && headers[i + 1].offset >= own) length = headers[i + 1].offset - own;
  return std::min(length, fileSize - own);
}

void decodeRawRows(std::span<const uint8_t> block, int height, std::vector<uint8_t>& out) {
  size_t at = 0;
  size_t write = 0;
  for (int row = 0; row < height; ++row) {
    if (block.size() - at < 2) break;
    // The row's length word counts its own two bytes: 12 means 10 pixels follow.
    const int64_t count = int64_t{le::u16(block, at)} - 2;
    at += 2;
    // A length below 2 or past the block ends decoding; rows already copied are kept.
    if (count < 0 || count > static_cast<int64_t>(block.size() - at)) break;
    const size_t n = static_cast<size_t>(count);
    if (write + n <= out.size())
      std::copy_n(block.begin() + static_cast<ptrdiff_t>(at), n, out.begin() + static_cast<ptrdiff_t>(write));
    at += n;
    write += n;
  }
}

// Non-zero bytes are literal pixels, and a zero is followed by a count of transparent ones.
// Transparent runs only advance x because `out` must arrive zeroed, with width × height bytes.
void decodeRunLength(std::span<const uint8_t> block, int width, int height, std::vector<uint8_t>& out) {
  size_t at = 0;
  for (int row = 0; row < height; ++row) {
    if (block.size() - at < 2) break;
    const int64_t coded = std::max<int64_t>(0, int64_t{le::u16(block, at)} - 2);
    at += 2;
    // Capped at the end of the block, so a damaged length word cannot lead to reads beyond it.
    const size_t rowEnd =
        at + static_cast<size_t>(std::min<int64_t>(coded, static_cast<int64_t>(block.size() - at)));
    uint8_t* rowStart = out.data() + static_cast<size_t>(row) * width;
    int x = 0;
    while (at < rowEnd) {
      const uint8_t value = block[at++];
      if (value != 0) {
        // Literals past the right edge are consumed but dropped, so they cannot spill into the
        // next row.
        if (x < width) rowStart[x] = value;
        ++x;
        continue;
      }
      if (at >= rowEnd) break;
      const int run = block[at++];
      // With width 10 and x at 7, a run of 5 advances by 3; once x is at or past the edge it
      // advances by 0.
      x += std::clamp(width - x, 0, run);  // a run past the right edge stops at it
    }
    at = rowEnd;  // the next row starts at its own record whatever this one held
  }
}

}  // namespace

std::vector<uint8_t> decodeShpFrame(std::span<const uint8_t> block, int kind, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> out(static_cast<size_t>(width) * height, 0);
  if (kind > 1 && block.empty()) {
    log::warn("ShpFile", "ShpFile: readImageData called with expectedLength {} for compressed type {}",
              block.size(), kind);
    return out;
  }
  switch (kind) {
    case 0:
    case 1:
      // A short block leaves the remaining pixels zero, and surplus bytes are ignored.
      std::copy_n(block.begin(), std::min(block.size(), out.size()), out.begin());
      break;
    case 2:
      decodeRawRows(block, height, out);
      break;
    case 3:
      decodeRunLength(block, width, height, out);
      break;
    default:
      log::warn("ShpFile", "ShpFile: Unknown compression type {}", kind);
      break;
  }
  return out;
}

ShpFile ShpFile::fromVirtualFile(const VirtualFile& file) {
  ShpFile shp(file.filename());
  DataStream stream = DataStream::viewOf(file.stream());
  const std::span<const uint8_t> bytes = stream.bytes();
  const int64_t fileSize = static_cast<int64_t>(bytes.size());
  if (fileSize < 2) {
    log::warn("ShpFile", "ShpFile {}: File too short for an SHP header. Stopping parse.", shp.filename_);
    return shp;
  }
  const int16_t reserved = stream.readInt16();
  int count = 0;
  // A zero first word marks the standard 8-byte header with canvas size and frame count. Otherwise
  // that same word is reread as the count, frame headers follow at byte 2, and the canvas is
  // worked out from the frames at the end.
  if (reserved == 0) {
    if (fileSize < 8) {
      log::warn("ShpFile", "ShpFile {}: File too short for an SHP header. Stopping parse.", shp.filename_);
      return shp;
    }
    shp.width_ = std::max<int>(0, stream.readInt16());
    shp.height_ = std::max<int>(0, stream.readInt16());
    count = stream.readInt16();
  } else {
    log::warn(
        "ShpFile",
        "ShpFile {}: Non-standard SHP header (reserved field was {}). Attempting to read as potentially "
        "TS-like format.",
        shp.filename_, reserved);
    stream.seek(0);
    count = stream.readUint16();
  }
  if (count <= 0 || count > kMaxFrames) {
    log::warn("ShpFile", "ShpFile {}: Invalid number of images: {}. Stopping parse.", shp.filename_, count);
    shp.width_ = shp.height_ = 0;
    return shp;
  }
  // Checked before the headers are reserved and read. Dividing rounds down, so a partial last
  // header does not count: 100 remaining bytes hold 4 headers.
  if (stream.remaining() / kFrameHeaderSize < static_cast<size_t>(count)) {
    log::warn("ShpFile",
              "ShpFile {}: Frame headers for {} images run past the end of the file. Stopping parse.",
              shp.filename_, count);
    shp.width_ = shp.height_ = 0;
    return shp;
  }
  std::vector<FrameHeader> headers;
  headers.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) headers.push_back(readFrameHeader(stream));

  // Only frames that are really decoded add to this total, so a smaller frame after a rejected one
  // may still fit.
  int64_t decodedBytes = 0;
  shp.images_.reserve(headers.size());
  for (size_t i = 0; i < headers.size(); ++i) {
    const FrameHeader& h = headers[i];
    ShpImage image{h.x, h.y, h.width, h.height, {}};
    const int64_t pixels = int64_t{h.width} * h.height;
    const int64_t length = frameDataLength(headers, i, fileSize);
    if (pixels > 0 && length <= 0) {
      log::warn(
          "ShpFile",
          "ShpFile {}, frame {}: Zero or negative image data length ({}) for non-empty frame dimensions "
          "({}x{}). Skipping frame data read.",
          shp.filename_, i, length, h.width, h.height);
    } else if (pixels > 0 && (pixels > kMaxBitmapPixels || decodedBytes + pixels > kMaxDecodedBytes)) {
      log::warn("ShpFile",
                "ShpFile {}, frame {}: Frame of {}x{} exceeds the decoded size limit. Skipping frame data.",
                shp.filename_, i, h.width, h.height);
    } else if (pixels > 0) {
      image.imageData =
          decodeShpFrame(bytes.subspan(static_cast<size_t>(h.offset), static_cast<size_t>(length)), h.kind,
                         h.width, h.height);
      decodedBytes += pixels;
    }
    // Added even when its data was skipped, so that frame numbers keep matching the file.
    shp.images_.push_back(std::move(image));
  }
  if (reserved != 0) {
    // The canvas becomes the furthest right and bottom frame edges, measured from 0,0.
    for (const ShpImage& image : shp.images_) {
      shp.width_ = std::max(shp.width_, image.x + image.width);
      shp.height_ = std::max(shp.height_, image.y + image.height);
    }
  }
  return shp;
}

const ShpImage& ShpFile::getImage(int64_t index) const {
  if (index < 0 || index >= static_cast<int64_t>(images_.size())) {
    throw ImageIndexRangeError("Image index out of bounds (file=" + filename_ + ", index=" +
                               std::to_string(index) + ", numImages=" + std::to_string(numImages()) +
                               ", images.length=" + std::to_string(images_.size()) + ")");
  }
  return images_[static_cast<size_t>(index)];
}

void ShpFile::addImage(ShpImage image) {
  // The canvas only grows. A default-constructed image adds nothing to it but still takes an
  // index.
  width_ = std::max(width_, image.x + image.width);
  height_ = std::max(height_, image.y + image.height);
  images_.push_back(std::move(image));
}

ShpFile ShpFile::clip(int w, int h) const {
  ShpFile clipped(filename_);
  clipped.width_ = std::max(0, w);
  clipped.height_ = std::max(0, h);
  for (const ShpImage& image : images_) {
    // Position is kept and plays no part in the cut: a 50-wide frame at x = 20 clipped to w = 40
    // stays at 20 and becomes 40 wide.
    ShpImage cut{
        image.x, image.y, std::min(image.width, clipped.width_), std::min(image.height, clipped.height_), {}};
    if (cut.width > 0 && cut.height > 0) {
      // A frame that has a size but no data comes out as all zeros, so its hasData() turns true.
      cut.imageData.assign(static_cast<size_t>(cut.width) * cut.height, 0);
      if (image.hasData()) {
        for (int row = 0; row < cut.height; ++row) {
          // Source rows step by the old width and target rows by the new one, which drops the
          // right-hand part of each row.
          std::copy_n(image.imageData.begin() + static_cast<ptrdiff_t>(row) * image.width, cut.width,
                      cut.imageData.begin() + static_cast<ptrdiff_t>(row) * cut.width);
        }
      }
    }
    // Pushed directly, since addImage would grow the canvas beyond the requested size.
    clipped.images_.push_back(std::move(cut));
  }
  return clipped;
}

int usableFrameCount(int numImages, bool hasShadow) {
  // With shadows, 10 frames give 5 and 7 give 3; a lone frame has no second half and counts as a
  // picture.
  return hasShadow && numImages >= 2 ? numImages / 2 : numImages;
}

}  // namespace veldrun
