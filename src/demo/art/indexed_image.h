// Palette-index canvases and the frames cut from them: the common currency of
// every painter (index 0 is transparent everywhere).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veldrun::demo {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height, row by row

  IndexedImage() = default;
  IndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint8_t at(int x, int y) const { return contains(x, y) ? pixels[static_cast<size_t>(y) * width + x] : 0; }
  // Writes outside the canvas are dropped.
  void set(int x, int y, uint8_t index) {
    if (contains(x, y)) pixels[static_cast<size_t>(y) * width + x] = index;
  }
  // Copies the non-zero pixels of `source` with its top-left at (x, y).
  void overlay(const IndexedImage& source, int x, int y);
};

// One frame of a sprite: its rectangle on the sheet's common canvas and its pixels.
struct ArtFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height; empty for a 0 × 0 frame

  uint8_t at(int fx, int fy) const;
  bool empty() const { return width == 0 || height == 0; }
};

// Cuts the smallest rectangle holding every non-zero pixel; a blank image
// gives a 0 × 0 frame.
ArtFrame cropToFrame(const IndexedImage& image);
// The frame drawn back onto a canvas of the given size.
IndexedImage frameToImage(const ArtFrame& frame, int canvasWidth, int canvasHeight);

}  // namespace veldrun::demo
