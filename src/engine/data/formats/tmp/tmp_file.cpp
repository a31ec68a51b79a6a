/*
 * Reads terrain templates into TmpFile and writes them back. The layout is a 16-byte header, a
 * table with one offset per cell, then the cell records those offsets point to. A bad header or
 * size throws, while a bad record costs only its own cell. Reader and writer spell out the record
 * layout separately, so a change to one needs the same change in the other.
 */
#include "engine/data/formats/tmp/tmp_file.h"

#include <algorithm>

#include "common/log.h"
#include "engine/data/formats/bitmap/bitmap.h"

namespace veldrun {

namespace {

constexpr size_t kHeaderSize = 16;
// The fixed part of a record, up to the diamond pixels: ten 4-byte fields counting the 8 skipped
// bytes as two, then 3 single bytes, 6 colour bytes and 3 of padding.
constexpr size_t kCellHeaderSize = 52;

constexpr uint32_t kExtraData = 1, kZData = 2, kDamagedData = 4;

RadarColor readRadarColor(DataStream& stream) {
  RadarColor c;
  c.r = stream.readUint8() / 255.0f;
  c.g = stream.readUint8() / 255.0f;
  c.b = stream.readUint8() / 255.0f;
  return c;
}

void writeRadarColor(DataStream& out, const RadarColor& c) {
  for (float channel : {c.r, c.g, c.b}) {
    // Adding 0.5 before the cast truncates rounds to the nearest byte, so a colour that was read
    // from a byte is written back as that byte.
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f;
    out.writeUint8(static_cast<uint8_t>(scaled));
  }
}

// Whether a cell's extra image can be drawn: sides and places within what a
// picture may span, so that no size or offset reaches the limits of int.
bool extraImageValid(const TmpImage& cell) {
  // Negative sides pass too, since the byte count is taken from the absolute product.
  auto within = [](int64_t value) { return value >= -kMaxBitmapSide && value <= kMaxBitmapSide; };
  return within(cell.extraX) && within(cell.extraY) && within(cell.extraWidth) && within(cell.extraHeight);
}

// Reads one cell record, or nothing when it runs past the file or its extra
// image is invalid.
std::optional<TmpImage> readCell(DataStream& stream, size_t diamondBytes) {
  // Covers the fixed header and the diamond at once, so the reads down to tileData need no checks
  // of their own. The optional blocks are checked where they are read.
  if (stream.remaining() < kCellHeaderSize + diamondBytes) return std::nullopt;
  TmpImage cell;
  cell.x = stream.readInt32();
  cell.y = stream.readInt32();
  stream.skip(8);
  stream.readInt32();  // data block size, not needed
  cell.extraX = stream.readInt32();
  cell.extraY = stream.readInt32();
  cell.extraWidth = stream.readInt32();
  cell.extraHeight = stream.readInt32();
  const uint32_t flags = stream.readUint32();
  cell.hasExtraData = flags & kExtraData;
  cell.hasZData = flags & kZData;
  cell.hasDamagedData = flags & kDamagedData;
  cell.height = stream.readUint8();
  cell.terrainType = stream.readUint8();
  cell.rampType = stream.readUint8();
  cell.radarLeft = readRadarColor(stream);
  cell.radarRight = readRadarColor(stream);
  stream.skip(3);
  cell.tileData = stream.readUint8Array(diamondBytes);
  // The optional blocks follow the diamond in a fixed order, depth before extra pixels; swapping
  // them would assign the wrong bytes.
  if (cell.hasZData) {
    if (stream.remaining() < diamondBytes) return std::nullopt;
    cell.zData = stream.readUint8Array(diamondBytes);
  }
  if (cell.hasExtraData) {
    if (!extraImageValid(cell)) return std::nullopt;
    const uint64_t extraBytes = cell.extraByteCount();
    // Compared in 64 bits before the array is read, so a huge claimed size leaves the cell empty
    // and allocates nothing.
    if (extraBytes > stream.remaining()) return std::nullopt;
    cell.extraData = stream.readUint8Array(static_cast<size_t>(extraBytes));
  }
  return cell;
}

}  // namespace

TmpFile TmpFile::fromVirtualFile(const VirtualFile& file) {
  TmpFile tmp;
  DataStream stream = DataStream::viewOf(file.stream());
  if (stream.byteLength() < kHeaderSize) throw TmpError("TMP file \"" + file.filename() + "\" is too short");
  const int32_t w = stream.readInt32();
  const int32_t h = stream.readInt32();
  tmp.blockWidth = stream.readInt32();
  tmp.blockHeight = stream.readInt32();
  // Returns before the block size is checked, so a template without cells is accepted whatever its
  // block size; width and height stay 0.
  if (w <= 0 || h <= 0) return tmp;  // no cells
  // Widened first, because a product such as 65536 × 65536 overflows int. The division of work
  // below relies on it: the cap and the 4 bytes per offset are tested before anything is
  // allocated.
  const int64_t cells = int64_t{w} * h;
  if (cells > kMaxCells || uint64_t(cells) * 4 > stream.remaining()) {
    throw TmpError("TMP file \"" + file.filename() + "\": " + std::to_string(w) + "x" + std::to_string(h) +
                   " cells do not fit in the file");
  }
  if (tmp.blockWidth <= 0 || tmp.blockHeight <= 0 || tmp.blockWidth > kMaxBlockSide ||
      tmp.blockHeight > kMaxBlockSide) {
    throw TmpError("TMP file \"" + file.filename() + "\": unsupported block size " +
                   std::to_string(tmp.blockWidth) + "x" + std::to_string(tmp.blockHeight));
  }
  // Set only once the checks have passed, together with the resize below, so that getTile can rely
  // on width × height entries.
  tmp.width = w;
  tmp.height = h;
  // The diamond fills half of its bounding block: 60 × 30 gives 900 bytes.
  const size_t diamondBytes = static_cast<size_t>(tmp.blockWidth) * tmp.blockHeight / 2;
  std::vector<int32_t> offsets = stream.readInt32Array(static_cast<size_t>(cells));
  tmp.images.resize(static_cast<size_t>(cells));
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i] <= 0) continue;  // empty; negative offsets count as 0
    DataStream record = DataStream::viewOf(stream, static_cast<size_t>(offsets[i]));
    // An offset at or past the end skips the read and reaches the warning below like a failed one.
    if (static_cast<size_t>(offsets[i]) < stream.byteLength()) tmp.images[i] = readCell(record, diamondBytes);
    if (!tmp.images[i]) {
      log::warn("TmpFile",
                "TMP file \"{}\": cell {} runs past the end of the file or has an invalid extra image; it is "
                "left empty.",
                file.filename(), i);
    }
  }
  return tmp;
}

// The pointer refers into `images`, so it is valid only until that vector changes. With width 4,
// column 2 of row 1 is entry 6.
const TmpImage* TmpFile::getTile(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
  const auto& cell = images[static_cast<size_t>(row) * width + column];
  return cell ? &*cell : nullptr;
}

size_t TmpFile::presentCount() const {
  size_t count = 0;
  for (const auto& cell : images) count += cell.has_value();
  return count;
}

// Expects `images` to hold width × height entries, since the reader derives the length of the
// offset table from those two fields.
std::vector<uint8_t> writeTmpFile(const TmpFile& tmp) {
  DataStream out;
  out.writeInt32(tmp.width).writeInt32(tmp.height).writeInt32(tmp.blockWidth).writeInt32(tmp.blockHeight);
  const size_t diamondBytes = static_cast<size_t>(tmp.blockWidth) * tmp.blockHeight / 2;
  // Records gather in their own stream while the offsets go to `out`, so each offset is known
  // before its record is written.
  DataStream records;
  const size_t recordsStart = kHeaderSize + tmp.images.size() * 4;
  for (const auto& cell : tmp.images) {
    if (!cell) {
      out.writeInt32(0);
      continue;
    }
    // Offsets count from the start of the file. With two 60 × 30 cells and no optional blocks, the
    // first is 16 + 8 = 24 and the second 24 + 52 + 900 = 976.
    out.writeInt32(static_cast<int32_t>(recordsStart + records.byteLength()));
    const uint32_t flags = (cell->hasExtraData ? kExtraData : 0) | (cell->hasZData ? kZData : 0) |
                           (cell->hasDamagedData ? kDamagedData : 0);
    std::vector<uint8_t> diamond = cell->tileData;
    // Each block is cut or zero-padded to the length the reader will derive, as a block of another
    // length would shift everything after it.
    diamond.resize(diamondBytes);
    std::vector<uint8_t> depth = cell->zData;
    depth.resize(cell->hasZData ? diamondBytes : 0);
    std::vector<uint8_t> extra = cell->extraData;
    extra.resize(cell->hasExtraData ? static_cast<size_t>(cell->extraByteCount()) : 0);
    records.writeInt32(cell->x).writeInt32(cell->y).writeInt32(0).writeInt32(0);
    records.writeInt32(static_cast<int32_t>(diamond.size() + depth.size() + extra.size()));
    records.writeInt32(cell->extraX).writeInt32(cell->extraY);
    records.writeInt32(cell->extraWidth).writeInt32(cell->extraHeight);
    records.writeUint32(flags);
    records.writeUint8(static_cast<uint8_t>(cell->height))
        .writeUint8(static_cast<uint8_t>(cell->terrainType));
    records.writeUint8(static_cast<uint8_t>(cell->rampType));
    writeRadarColor(records, cell->radarLeft);
    writeRadarColor(records, cell->radarRight);
    records.writeUint8(0).writeUint8(0).writeUint8(0);
    records.writeUint8Array(diamond).writeUint8Array(depth).writeUint8Array(extra);
  }
  out.writeUint8Array(records.bytes());
  return out.toBytes();
}

}  // namespace veldrun
