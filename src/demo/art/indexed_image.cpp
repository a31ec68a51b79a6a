/*
 * Holds pictures as palette indices and converts between full canvases and tight frames. Cropping
 * finds the bounds of the painted pixels and copies that rectangle out along with its offset.
 * Drawing a frame back uses the same offset, so a round trip through a canvas of equal size
 * restores the picture.
 */
#include "demo/art/indexed_image.h"

#include <algorithm>

namespace veldrun::demo {

void IndexedImage::overlay(const IndexedImage& source, int x, int y) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      uint8_t index = source.at(sx, sy);
      if (index != 0) set(x + sx, y + sy, index);
    }
  }
}

uint8_t ArtFrame::at(int fx, int fy) const {
  if (fx < 0 || fy < 0 || fx >= width || fy >= height) return 0;
  return pixels[static_cast<size_t>(fy) * width + fx];
}

ArtFrame cropToFrame(const IndexedImage& image) {
  int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.width;
    int first = 0;
    while (first < image.width && row[first] == 0) ++first;
    // Blank rows must be skipped here: the backward scan below has no bounds check and relies on
    // meeting a painted pixel.
    if (first == image.width) continue;
    int last = image.width - 1;
    while (row[last] == 0) --last;
    minX = std::min(minX, first);
    maxX = std::max(maxX, last);
    minY = std::min(minY, y);
    maxY = y;
  }
  ArtFrame frame;
  // maxX is still -1 only when no row held a painted pixel.
  if (maxX < 0) return frame;
  frame.x = minX;
  frame.y = minY;
  frame.width = maxX - minX + 1;
  frame.height = maxY - minY + 1;
  frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    const auto from = image.pixels.begin() + static_cast<ptrdiff_t>(minY + y) * image.width + minX;
    std::copy(from, from + frame.width, frame.pixels.begin() + static_cast<ptrdiff_t>(y) * frame.width);
  }
  return frame;
}

IndexedImage frameToImage(const ArtFrame& frame, int canvasWidth, int canvasHeight) {
  IndexedImage image(canvasWidth, canvasHeight);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) image.set(frame.x + x, frame.y + y, frame.at(x, y));
  }
  return image;
}

}  // namespace veldrun::demo
