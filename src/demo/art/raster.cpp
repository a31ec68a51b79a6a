/*
 * Integer-only scan conversion and the arithmetic under it. Polygons become row spans by sampling
 * pixel centres, while lines and ellipses call the visitor directly. Only polygons and ellipses
 * are clipped to the given size.
 */
#include "demo/art/raster.h"

#include <algorithm>
#include <vector>

namespace veldrun::demo {

// C++ division truncates towards zero, so an inexact quotient of operands with opposite signs is
// lowered by one: -1 / 16 gives -1, not 0.
int64_t floorDiv64(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Finds the root bit by bit, rounded down, starting from the largest power of four not above v.
// For 10, root goes 4, then 3.
uint64_t isqrt64(uint64_t v) {
  uint64_t root = 0;
  uint64_t bit = uint64_t{1} << 62;
  while (bit > v) bit >>= 2;
  while (bit != 0) {
    if (v >= root + bit) {
      v -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

void polygonSpans(std::span<const SubPoint> points, int width, int height, std::vector<RowSpan>& out) {
  if (points.size() < 3) return;
  int32_t minY = points[0].y, maxY = points[0].y;
  for (const SubPoint& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  int firstRow = std::max<int>(0, static_cast<int>(floorDiv64(minY - kSubPixel / 2, kSubPixel)));
  int lastRow = std::min<int>(height - 1, static_cast<int>(floorDiv64(maxY - kSubPixel / 2, kSubPixel)) + 1);
  std::vector<int64_t> crossings;
  for (int row = firstRow; row <= lastRow; ++row) {
    const int64_t centreY = int64_t{row} * kSubPixel + kSubPixel / 2;
    crossings.clear();
    for (size_t i = 0; i < points.size(); ++i) {
      const SubPoint& a = points[i];
      const SubPoint& b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      const bool downward = a.y < b.y;
      const SubPoint& top = downward ? a : b;
      const SubPoint& bottom = downward ? b : a;
      // The half-open test counts a vertex shared by two stacked edges once, which keeps the
      // crossings paired.
      if (centreY < top.y || centreY >= bottom.y) continue;
      crossings.push_back(top.x + floorDiv64((centreY - top.y) * (bottom.x - top.x), bottom.y - top.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Pixel x is inside when its centre x·16 + 8 lies in [left, right).
      int first = static_cast<int>(
          std::max<int64_t>(0, floorDiv64(crossings[i] - kSubPixel / 2 + kSubPixel - 1, kSubPixel)));
      // The right end is exclusive, so polygons sharing an edge neither overlap nor leave a gap.
      // Crossings 8 and 40 cover pixels 0 and 1; pixel 2 has its centre at 40.
      int last = static_cast<int>(
          std::min<int64_t>(width - 1, floorDiv64(crossings[i + 1] - kSubPixel / 2 - 1, kSubPixel)));
      if (first <= last) out.push_back({row, first, last});
    }
  }
}

void drawLine(int x0, int y0, int x1, int y1, const PixelVisitor& visit) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    visit(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use this one value, so a single pass may step in x and y together for a diagonal
    // move.
    int e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void fillEllipseHalf(int cx2, int cy2, int rx2, int ry2, int width, int height, const PixelVisitor& visit) {
  if (rx2 <= 0 || ry2 <= 0) return;
  const int64_t rxx = int64_t{rx2} * rx2, ryy = int64_t{ry2} * ry2;
  // The extra pixel on each side covers the truncating halving; the test below decides exactly.
  int top = std::max(0, (cy2 - ry2) / 2 - 1), bottom = std::min(height - 1, (cy2 + ry2) / 2 + 1);
  int left = std::max(0, (cx2 - rx2) / 2 - 1), right = std::min(width - 1, (cx2 + rx2) / 2 + 1);
  for (int y = top; y <= bottom; ++y) {
    int64_t dy = 2 * y + 1 - cy2;
    for (int x = left; x <= right; ++x) {
      int64_t dx = 2 * x + 1 - cx2;
      if (dx * dx * ryy + dy * dy * rxx <= rxx * ryy) visit(x, y);
    }
  }
}

int bayerThreshold(int x, int y) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Masking repeats the table every four pixels, also for negative coordinates.
  return kBayer[y & 3][x & 3];
}

}  // namespace veldrun::demo
