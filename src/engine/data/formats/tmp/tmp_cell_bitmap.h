// Drawing TMP cells into indexed bitmaps: the diamond plus the extra image that
// rises above it (terrain rendering, minimap, PNG conversion).
#pragma once

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/tmp/tmp_file.h"

namespace veldrun {

struct TmpCellBitmap {
  Bitmap bitmap;  // indexed
  // Where the diamond's top-left lies inside the bitmap; the cell is placed
  // on the map with the bitmap shifted up and left by this much.
  int dx = 0;
  int dy = 0;
};

// Throws TmpError when the cell and its extra image span more than the bitmap caps.
TmpCellBitmap drawTmpCell(const TmpImage& cell, int blockWidth, int blockHeight);
// Every present cell at its place in the template, as one indexed bitmap.
Bitmap drawTmpTemplate(const TmpFile& tmp);

}  // namespace veldrun
