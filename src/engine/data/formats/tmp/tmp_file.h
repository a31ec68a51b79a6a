// TmpFile: an isometric terrain template of W × H diamond cells, each with its
// height, ramp, terrain type, radar colours and optional extra pixels.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "common/error.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(TmpError, Error, "Invalid TMP file");

// A radar colour with channels 0..1 (byte / 255).
struct RadarColor {
  float r = 0;
  float g = 0;
  float b = 0;
};

struct TmpImage {
  int x = 0;
  int y = 0;
  int extraX = 0;
  int extraY = 0;
  int extraWidth = 0;
  int extraHeight = 0;
  bool hasExtraData = false;
  bool hasZData = false;
  bool hasDamagedData = false;
  int height = 0;  // elevation in height levels
  int terrainType = 0;
  int rampType = 0;
  RadarColor radarLeft;
  RadarColor radarRight;
  std::vector<uint8_t> tileData;   // blockWidth × blockHeight / 2 diamond indices
  std::vector<uint8_t> zData;      // depth data, kept but not used
  std::vector<uint8_t> extraData;  // extraByteCount() indices

  // |extraWidth × extraHeight|, the size of the extra image.
  uint64_t extraByteCount() const {
    return static_cast<uint64_t>(std::llabs(int64_t{extraWidth} * extraHeight));
  }
};

class TmpFile {
 public:
  // The largest template and block the reader accepts.
  static constexpr int64_t kMaxCells = 64 * 64;
  static constexpr int kMaxBlockSide = 1024;

  TmpFile() = default;
  // Throws TmpError when the header is unreadable; damaged cells are left empty with a warning.
  static TmpFile fromVirtualFile(const VirtualFile& file);

  int width = 0;  // cells across
  int height = 0;
  int blockWidth = 60;
  int blockHeight = 30;
  // One entry per cell, row by row; empty cells (offset 0) hold nothing.
  std::vector<std::optional<TmpImage>> images;

  // The cell at (column, row); null outside the template or for an empty cell.
  const TmpImage* getTile(int column, int row) const;
  size_t presentCount() const;
};

std::vector<uint8_t> writeTmpFile(const TmpFile& tmp);

}  // namespace veldrun
