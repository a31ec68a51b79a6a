/*
 * Stores one ShroudType per shroud cell, row by row, and raises the revision when cells are
 * written so that renderers notice. Reads and writes outside the grid are harmless: typeAt()
 * answers unexplored and set() does nothing.
 */
#include "engine/render/shroud/shroud_grid.h"

#include <algorithm>
#include <cmath>

namespace veldrun::render {

ShroudGrid::ShroudGrid(const MapCells& cells) : padding_(shroudPadding(cells.maxHeight())) {
  int maxRx = 0, maxRy = 0;
  for (const MapCell& cell : cells.all()) {
    maxRx = std::max(maxRx, cell.tile.rx);
    maxRy = std::max(maxRy, cell.tile.ry);
  }
  // With a largest rx of 99 and a padding of 3 the width is 103, and the last cell at level 0
  // falls on column 102.
  width_ = maxRx + 1 + padding_;
  height_ = maxRy + 1 + padding_;
  types_.assign(static_cast<size_t>(width_) * height_, ShroudType::Unexplored);
}

ShroudType ShroudGrid::typeAt(int sx, int sy) const {
  if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) return ShroudType::Unexplored;
  return types_[static_cast<size_t>(sy) * width_ + sx];
}

void ShroudGrid::set(int sx, int sy, ShroudType type) {
  if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) return;
  types_[static_cast<size_t>(sy) * width_ + sx] = type;
  // Counts even when the type stays the same.
  ++revision_;
}

void ShroudGrid::revealAround(MapPoint cell, int level, double radius) {
  const MapPoint centre = toShroudCell(cell, level);
  const int span = static_cast<int>(std::ceil(radius));
  for (int dy = -span; dy <= span; ++dy) {
    for (int dx = -span; dx <= span; ++dx) {
      // The extra 1 rounds the circle out: a radius of 2 allows up to 5, so (2, 1) is explored and
      // (2, 2), at 8, is not.
      if (dx * dx + dy * dy <= radius * radius + 1) set(centre.rx + dx, centre.ry + dy, ShroudType::Explored);
    }
  }
}

void ShroudGrid::revealAll() {
  std::fill(types_.begin(), types_.end(), ShroudType::Explored);
  ++revision_;
}

}  // namespace veldrun::render
