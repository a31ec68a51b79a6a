// TMP terrain templates, and every cell drawn with its extra image.
#include "engine/data/formats/tmp/tmp_cell_bitmap.h"
#include "engine/data/formats/tmp/tmp_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  const TmpFile tmp =
      TmpFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.tem"));
  // Entries of images may be empty, so each is tested before it is dereferenced.
  for (const auto& cell : tmp.images) {
    if (cell) drawTmpCell(*cell, tmp.blockWidth, tmp.blockHeight);
  }
  drawTmpTemplate(tmp);
}

std::vector<Bytes> seeds() {
  TmpFile tmp;
  tmp.width = 2, tmp.height = 1;
  TmpImage cell;
  cell.tileData.assign(900, 3);
  cell.terrainType = 13;
  TmpImage tall = cell;
  tall.x = 30, tall.y = 15;
  // The buffers must match the sizes declared beside them: 10 * 20 = 200 bytes of extra pixels,
  // and as many z bytes as tile bytes, 900. The negative extraY seeds the signed case, while the
  // first cell has no extra image at all.
  tall.hasExtraData = true;
  tall.extraX = 20, tall.extraY = -10, tall.extraWidth = 10, tall.extraHeight = 20;
  tall.extraData.assign(200, 9);
  tall.hasZData = true;
  tall.zData.assign(900, 1);
  tmp.images = {cell, tall};
  return {writeTmpFile(tmp)};
}

}  // namespace
VELDRUN_FUZZ_TARGET(tmp, read, seeds, ".tem", ".sno", ".urb", ".ubn", ".des", ".lun")
}  // namespace veldrun::fuzz
