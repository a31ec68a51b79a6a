// Integer 2-D rasterisation: filled polygons (vertices in sixteenths of a
// pixel, pixel centres sampled, top-left fill rule), lines, ellipses and an
// ordered dither. Shapes call a visitor per covered pixel so painters decide
// what each pixel becomes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "demo/art/indexed_image.h"

namespace veldrun::demo {

inline constexpr int32_t kSubPixel = 16;

struct SubPoint {
  int32_t x = 0;  // sixteenths of a pixel
  int32_t y = 0;
};

inline SubPoint pixelPoint(int32_t x, int32_t y) {
  return {x * kSubPixel, y * kSubPixel};
}

using PixelVisitor = std::function<void(int x, int y)>;

// A run of covered pixels first..last (inclusive) on one row.
struct RowSpan {
  int row;
  int first;
  int last;
};

// The runs of pixels whose centre lies inside the polygon (even-odd rule),
// clipped to [0, width) × [0, height), appended to `out`.
void polygonSpans(std::span<const SubPoint> points, int width, int height, std::vector<RowSpan>& out);

// Visits every pixel of polygonSpans.
template <typename Visit>
void fillPolygon(std::span<const SubPoint> points, int width, int height, Visit&& visit) {
  std::vector<RowSpan> spans;
  polygonSpans(points, width, height, spans);
  for (const RowSpan& span : spans) {
    for (int x = span.first; x <= span.last; ++x) visit(x, span.row);
  }
}

// Bresenham line between pixel positions, both ends included.
void drawLine(int x0, int y0, int x1, int y1, const PixelVisitor& visit);

// Pixels whose centre lies in the ellipse with centre (cx, cy) and radii
// (rx, ry), all in half pixels so odd sizes stay symmetric.
void fillEllipseHalf(int cx2, int cy2, int rx2, int ry2, int width, int height, const PixelVisitor& visit);
inline void fillEllipse(int cx, int cy, int rx, int ry, IndexedImage& image, uint8_t index) {
  fillEllipseHalf(2 * cx + 1, 2 * cy + 1, 2 * rx, 2 * ry, image.width, image.height,
                  [&](int x, int y) { image.set(x, y, index); });
}

// 4 × 4 Bayer threshold 0..15 of a pixel: dithers a level with a fraction in sixteenths.
int bayerThreshold(int x, int y);
// Level `whole` plus `sixteenths` (0..15) of the next level, dithered at (x, y).
inline int ditherLevel(int whole, int sixteenths, int x, int y) {
  return whole + (sixteenths > bayerThreshold(x, y) ? 1 : 0);
}

// Floor division and integer square root shared by the geometry code.
int64_t floorDiv64(int64_t a, int64_t b);
uint64_t isqrt64(uint64_t v);

}  // namespace veldrun::demo
