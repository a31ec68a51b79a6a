// Turning SHP frames into pictures for the user interface and for PNG output.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/shp/shp_file.h"

namespace veldrun {

struct ShpSheetLayout {
  bool square = false;  // frames in square cells, centred along the shorter side
  // Frames per row of the sheet; all frames in one row when unset.
  std::optional<int> columns;
  // Only this frame, on a canvas-sized bitmap.
  std::optional<int> frame;
};

// Frame n at (n × frame width + x, y) of one RGBA sheet, palette indices in
// the red channel. Throws Error when the sheet would exceed the bitmap caps.
Bitmap convertShpToBitmap(const ShpFile& shp, const ShpSheetLayout& layout = {});
// The same with every index mapped through the palette; index 0 is transparent.
Bitmap convertShpToCanvas(const ShpFile& shp, const Palette& palette, const ShpSheetLayout& layout = {});
std::vector<uint8_t> convertShpToPng(const ShpFile& shp, const Palette& palette,
                                     const ShpSheetLayout& layout = {});

// Maps an RGBA bitmap with indices in its red channel through a palette.
Bitmap colorizeIndexedBitmap(const Bitmap& indexed, const Palette& palette);
// A grey ramp for looking at art when no palette is at hand.
Palette greyscalePalette();

}  // namespace veldrun
