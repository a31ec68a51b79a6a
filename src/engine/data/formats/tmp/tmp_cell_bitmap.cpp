#include "engine/data/formats/tmp/tmp_cell_bitmap.h"

#include <algorithm>

namespace veldrun {

namespace {

// The union of the diamond and the extra image, relative to the diamond's position.
struct CellExtent {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

CellExtent cellExtent(const TmpImage& cell, int blockWidth, int blockHeight) {
  CellExtent e{cell.x, cell.y, int64_t{cell.x} + blockWidth, int64_t{cell.y} + blockHeight};
  if (cell.hasExtraData) {
    e.left = std::min<int64_t>(e.left, cell.extraX);
    e.top = std::min<int64_t>(e.top, cell.extraY);
    e.right = std::max<int64_t>(e.right, int64_t{cell.extraX} + std::abs(cell.extraWidth));
    e.bottom = std::max<int64_t>(e.bottom, int64_t{cell.extraY} + std::abs(cell.extraHeight));
  }
  return e;
}

// Diamond rows grow by 4 pixels to the middle, then shrink; only non-zero
// indices are written and everything is clipped to the bitmap.
void drawDiamond(Bitmap& bitmap, const std::vector<uint8_t>& data, int blockWidth, int blockHeight, int atX,
                 int atY) {
  size_t read = 0;
  const int half = blockHeight / 2;
  for (int r = 0; r < blockHeight; ++r) {
    const int count = r < half ? 4 * (r + 1) : blockWidth - 4 * (r - half + 1);
    const int start = r < half ? blockWidth / 2 - 2 * (r + 1) : 2 * (r - half + 1);
    if (count <= 0) continue;
    const size_t available = data.size() - std::min(read, data.size());
    const int n = static_cast<int>(std::min<size_t>(static_cast<size_t>(count), available));
    bitmap.drawIndexed(std::span(data).subspan(read, static_cast<size_t>(n)), n, 1, atX + start, atY + r);
    read += static_cast<size_t>(count);
  }
}

// The diamond, then the extra image over it, with the extent's top-left at (atX, atY).
void drawCell(Bitmap& bitmap, const TmpImage& cell, int blockWidth, int blockHeight, int64_t atX,
              int64_t atY) {
  drawDiamond(bitmap, cell.tileData, blockWidth, blockHeight, static_cast<int>(atX + cell.x),
              static_cast<int>(atY + cell.y));
  if (cell.hasExtraData) {
    bitmap.drawIndexed(cell.extraData, std::abs(cell.extraWidth), std::abs(cell.extraHeight),
                       static_cast<int>(atX + cell.extraX), static_cast<int>(atY + cell.extraY));
  }
}

// An indexed bitmap of the extent, or a TmpError naming `what` when it is over the caps.
Bitmap extentBitmap(const CellExtent& e, const char* what) {
  if (!bitmapSizeAllowed(e.right - e.left, e.bottom - e.top)) {
    throw TmpError(std::string(what) + " spans " + std::to_string(e.right - e.left) + "x" +
                   std::to_string(e.bottom - e.top) + " pixels");
  }
  return Bitmap(static_cast<int>(e.right - e.left), static_cast<int>(e.bottom - e.top), PixelFormat::Indexed);
}

}  // namespace

TmpCellBitmap drawTmpCell(const TmpImage& cell, int blockWidth, int blockHeight) {
  const CellExtent e = cellExtent(cell, blockWidth, blockHeight);
  TmpCellBitmap out;
  out.bitmap = extentBitmap(e, "TMP cell with its extra image");
  out.dx = static_cast<int>(cell.x - e.left);
  out.dy = static_cast<int>(cell.y - e.top);
  drawCell(out.bitmap, cell, blockWidth, blockHeight, -e.left, -e.top);
  return out;
}

Bitmap drawTmpTemplate(const TmpFile& tmp) {
  bool any = false;
  CellExtent all;
  for (const auto& cell : tmp.images) {
    if (!cell) continue;
    const CellExtent e = cellExtent(*cell, tmp.blockWidth, tmp.blockHeight);
    all = any ? CellExtent{std::min(all.left, e.left), std::min(all.top, e.top), std::max(all.right, e.right),
                           std::max(all.bottom, e.bottom)}
              : e;
    any = true;
  }
  if (!any) return {};
  Bitmap out = extentBitmap(all, "TMP template");
  // Straight into the template: a cell's extent lies inside the template's.
  for (const auto& cell : tmp.images) {
    if (cell) drawCell(out, *cell, tmp.blockWidth, tmp.blockHeight, -all.left, -all.top);
  }
  return out;
}

}  // namespace veldrun
