/*
 * Lays SHP frames out on a sheet and turns them into coloured bitmaps or PNG bytes. The work runs
 * in stages: frames are drawn as raw palette indices into an RGBA sheet, the indices are then
 * mapped through a palette, and the result is encoded. Each conversion calls the stage before it,
 * so layout rules and size limits live in the first one alone.
 */
#include "engine/data/formats/shp/image_utils.h"

#include <algorithm>

#include "common/error.h"
#include "engine/data/formats/png_writer.h"

namespace veldrun {

Bitmap convertShpToBitmap(const ShpFile& shp, const ShpSheetLayout& layout) {
  int cellWidth = shp.width();
  int cellHeight = shp.height();
  int offsetX = 0, offsetY = 0;
  if (layout.square && cellWidth != cellHeight) {
    const int side = std::max(cellWidth, cellHeight);
    // A 60x48 canvas gets 60x60 cells with frames moved down by 6; an odd difference rounds down.
    offsetX = (side - cellWidth) / 2;
    offsetY = (side - cellHeight) / 2;
    cellWidth = cellHeight = side;
  }
  int first = 0, count = shp.numImages();
  if (layout.frame) {
    shp.getImage(*layout.frame);  // throws for a frame that does not exist
    first = *layout.frame;
    count = 1;
  }
  // The upper bound is at least 1 so that an empty file still gives the clamp a valid range and
  // the division below a non-zero divisor.
  const int columns = std::clamp(layout.columns.value_or(count), 1, std::max(count, 1));
  // Rounds up so that a partly filled last row is kept: 10 frames in 4 columns need 3 rows.
  const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
  // Computed in 64 bits because the product may not fit an int; it is narrowed only after the size
  // check.
  const int64_t sheetWidth = int64_t{columns} * cellWidth, sheetHeight = int64_t{rows} * cellHeight;
  if (!bitmapSizeAllowed(sheetWidth, sheetHeight)) {
    throw Error("SHP sheet of " + std::to_string(sheetWidth) + "x" + std::to_string(sheetHeight) +
                " is too large");
  }
  Bitmap sheet(static_cast<int>(sheetWidth), static_cast<int>(sheetHeight), PixelFormat::Rgba);
  for (int n = 0; n < count; ++n) {
    const ShpImage& image = shp.images()[static_cast<size_t>(first + n)];
    if (!image.hasData()) continue;
    // Cells fill left to right, then down: with 4 columns, n = 6 lands in column 2 of row 1. n
    // counts from 0 even when a single frame was chosen.
    const int cellX = (n % columns) * cellWidth, cellY = (n / columns) * cellHeight;
    // Each frame stays inside its own cell of the sheet.
    Bitmap cell(cellWidth, cellHeight, PixelFormat::Rgba);
    cell.drawIndexed(image.imageData, image.width, image.height, image.x + offsetX, image.y + offsetY);
    for (int y = 0; y < cellHeight; ++y) {
      std::copy_n(cell.pixel(0, y), static_cast<size_t>(cellWidth) * 4, sheet.pixel(cellX, cellY + y));
    }
  }
  return sheet;
}

Bitmap colorizeIndexedBitmap(const Bitmap& indexed, const Palette& palette) {
  Bitmap out(indexed.width(), indexed.height(), PixelFormat::Rgba);
  // The index is the first byte of each pixel whatever the format, so the stride alone adapts the
  // loop: in RGBA, pixel 5 has its index at byte 20 and its alpha at 23.
  const int stride = bytesPerPixel(indexed.format());
  const bool hasAlpha = indexed.format() == PixelFormat::Rgba;
  std::span<const uint8_t> in = indexed.data();
  std::span<uint8_t> rgba = out.data();
  for (size_t i = 0, n = static_cast<size_t>(indexed.width()) * indexed.height(); i < n; ++i) {
    const uint8_t index = in[i * stride];
    // Skipped pixels stay as the new bitmap was created; only mapped ones are made opaque.
    if (index == 0 || (hasAlpha && in[i * stride + 3] == 0)) continue;
    const Color c = palette.getColor(index);
    rgba[i * 4] = channelByte(c.r);
    rgba[i * 4 + 1] = channelByte(c.g);
    rgba[i * 4 + 2] = channelByte(c.b);
    rgba[i * 4 + 3] = 255;
  }
  return out;
}

Bitmap convertShpToCanvas(const ShpFile& shp, const Palette& palette, const ShpSheetLayout& layout) {
  return colorizeIndexedBitmap(convertShpToBitmap(shp, layout), palette);
}

std::vector<uint8_t> convertShpToPng(const ShpFile& shp, const Palette& palette,
                                     const ShpSheetLayout& layout) {
  Bitmap canvas = convertShpToCanvas(shp, palette, layout);
  // A file without frames yields a sheet of zero height, reported here before the encoder would
  // reject its dimensions.
  if (canvas.width() == 0 || canvas.height() == 0) throw Error("SHP file has nothing to draw");
  return encodePng(canvas.data(), canvas.width(), canvas.height(), 4);
}

Palette greyscalePalette() {
  std::vector<Color> colors;
  for (int i = 0; i < Palette::kMaxColors; ++i) colors.push_back({i, i, i});
  return Palette::fromColors(std::move(colors));
}

}  // namespace veldrun
