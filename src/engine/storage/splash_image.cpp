/*
 * Works in two passes: the frames are first composed as palette indices on one canvas, then each
 * index becomes three RGB bytes for the PNG encoder. Size checks and clipping belong to the first
 * pass, so the second is a plain lookup.
 */
#include "engine/storage/splash_image.h"

#include "common/error.h"
#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/png_writer.h"
#include "engine/data/formats/shp/shp_file.h"

namespace veldrun {

std::vector<uint8_t> renderSplashImage(const VirtualFile& shpFile, const VirtualFile& palFile) {
  ShpFile shp = ShpFile::fromVirtualFile(shpFile);
  Palette palette = Palette::fromFile(palFile);
  // Widened before multiplying so the product cannot overflow an int. A sprite without frames
  // gives width 0 and is refused below, before anything is allocated.
  int64_t width = int64_t{shp.width()} * shp.numImages();
  int64_t height = shp.height();
  if (width <= 0 || height <= 0 || !bitmapSizeAllowed(width, height)) {
    throw Error("The splash sprite has no drawable size");
  }
  // Pixels that no frame covers, including the slots of frames without data, keep palette index 0.
  std::vector<uint8_t> indices(static_cast<size_t>(width * height), 0);
  for (int frame = 0; frame < shp.numImages(); ++frame) {
    const ShpImage& image = shp.getImage(frame);
    if (!image.hasData()) continue;
    // With a canvas 100 wide, frame 2 with x = 5 starts at column 205.
    int64_t left = int64_t{frame} * shp.width() + image.x;
    for (int y = 0; y < image.height; ++y) {
      int64_t row = int64_t{image.y} + y;
      if (row < 0 || row >= height) continue;
      for (int x = 0; x < image.width; ++x) {
        int64_t column = left + x;
        // Each frame stays inside its own slot.
        if (x + image.x < 0 || x + image.x >= shp.width() || column < 0 || column >= width) continue;
        indices[static_cast<size_t>(row * width + column)] =
            image.imageData[static_cast<size_t>(y) * image.width + x];
      }
    }
  }
  std::vector<uint8_t> rgb;
  rgb.reserve(indices.size() * 3);
  for (uint8_t index : indices) {
    Color color = palette.getColor(index);
    rgb.push_back(static_cast<uint8_t>(color.r));
    rgb.push_back(static_cast<uint8_t>(color.g));
    rgb.push_back(static_cast<uint8_t>(color.b));
  }
  return encodePng(rgb, static_cast<int>(width), static_cast<int>(height), 3);
}

}  // namespace veldrun
