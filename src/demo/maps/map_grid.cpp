/*
 * Converts between cells and places on the screen. A cell's column and row always add up to an
 * even number (2 * rx - 2), and the conversions here rely on that.
 */
#include "demo/maps/map_grid.h"

#include <algorithm>
#include <cmath>

namespace veldrun::demo {

std::vector<MapPoint> MapGrid::cells() const {
  std::vector<MapPoint> cells;
  cells.reserve(static_cast<size_t>(2 * width_ - 1) * height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < 2 * width_ - 1; ++x) {
      // Odd columns sit one row lower, which keeps x + dy even and the halving below exact.
      const int dy = 2 * y + x % 2;
      const int rx = (x + dy) / 2 + 1;
      cells.push_back({rx, dy - rx + width_ + 1});
    }
  }
  return cells;
}

bool MapGrid::contains(MapPoint cell) const {
  const int column = dx(cell), row = dy(cell);
  return column >= 0 && column < 2 * width_ - 1 && row >= 0 && row < 2 * height_;
}

MapPoint MapGrid::atScreenFraction(double fx, double fy) const {
  int column = static_cast<int>(std::lround(std::clamp(fx, 0.0, 1.0) * (2 * width_ - 2)));
  int row = static_cast<int>(std::lround(std::clamp(fy, 0.0, 1.0) * (2 * height_ - 1)));
  // An odd sum falls between cells, so the row moves down one, or up at the bottom edge. The
  // middle of a 56 by 48 map gives column 55, row 48, then row 49: cell (53,53).
  if ((column + row) % 2 != 0) row += row + 1 < 2 * height_ ? 1 : -1;
  const int rx = (column + row) / 2 + 1;
  return {rx, row - rx + width_ + 1};
}

int MapGrid::indexOf(MapPoint cell) const {
  // Cells of the map have rx and ry from 1 to W + H - 1, below the row length, so no two share an
  // index.
  return cell.ry * (width_ + height_ + 2) + cell.rx;
}

}  // namespace veldrun::demo
