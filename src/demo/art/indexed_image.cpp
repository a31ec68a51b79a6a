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
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  ArtFrame frame;
  if (maxX < 0) return frame;
  frame.x = minX;
  frame.y = minY;
  frame.width = maxX - minX + 1;
  frame.height = maxY - minY + 1;
  frame.pixels.reserve(static_cast<size_t>(frame.width) * frame.height);
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) frame.pixels.push_back(image.at(x, y));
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
