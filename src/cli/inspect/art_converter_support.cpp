/*
 * Gives the converters their palette and turns palette indices into an RGBA PNG.
 */
#include "cli/inspect/art_converter_support.h"

#include "common/error.h"
#include "engine/data/formats/png_writer.h"
#include "engine/data/formats/shp/image_utils.h"

namespace veldrun::cli {

Palette converterPalette(const ConvertRequest& request) {
  if (!request.palette) return greyscalePalette();
  return Palette::fromFile(VirtualFile::fromRealFile(request.palette->string()));
}

void writeIndexedPng(const ConvertRequest& request, const Bitmap& indexed, const Palette& palette) {
  // Checked before the output is written, so a picture with no width or no height fails with a
  // message and leaves no file behind.
  if (indexed.width() == 0 || indexed.height() == 0) throw Error("nothing to draw");
  Bitmap rgba = colorizeIndexedBitmap(indexed, palette);
  writePng(request.output, rgba.data(), rgba.width(), rgba.height(), 4);
}

}  // namespace veldrun::cli
