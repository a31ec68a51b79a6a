// How the diamond grid of a map of width W relates to cells: the grid has
// 2W − 1 columns; place (x, y) holds the cell computed here.
#pragma once

#include "engine/data/formats/map/map_records.h"

namespace veldrun::map_grid {

inline int columnsFor(int width) {
  return 2 * width - 1;
}

// The cell at grid column x of row y.
inline MapTile placeTile(int x, int y, int width) {
  MapTile tile;
  tile.dx = x;
  tile.dy = 2 * y + (x % 2);
  tile.rx = (tile.dx + tile.dy) / 2 + 1;
  tile.ry = tile.dy - tile.rx + width + 1;
  return tile;
}

// The overlay grid: 512 × 512 bytes indexed rx + 512 · ry.
inline constexpr int kOverlaySide = 512;
inline constexpr size_t kOverlayGridSize = static_cast<size_t>(kOverlaySide) * kOverlaySide;

inline bool inOverlayGrid(int rx, int ry) {
  return rx >= 0 && ry >= 0 && rx < kOverlaySide && ry < kOverlaySide;
}
inline size_t overlayIndex(int rx, int ry) {
  return static_cast<size_t>(rx) + static_cast<size_t>(ry) * kOverlaySide;
}

// Size of one IsoMapPack5 record: rx, ry (uint16), tile (int16), 2 unused,
// sub-tile, height, 1 unused.
inline constexpr size_t kTileRecordSize = 11;

}  // namespace veldrun::map_grid
