// The map's tiles as the diamond grid stores them: (2W − 1) columns by H rows,
// every place filled (with a default tile where the map has none).
#pragma once

#include <vector>

#include "engine/data/formats/map/map_records.h"

namespace veldrun {

class MapTileGrid {
 public:
  MapTileGrid() = default;
  MapTileGrid(int columns, int rows, std::vector<MapTile> tiles)
      : columns_(columns), rows_(rows), tiles_(std::move(tiles)) {}

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // Row-major, top row first.
  const std::vector<MapTile>& all() const { return tiles_; }
  const MapTile& at(int column, int row) const {
    return tiles_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)];
  }

  bool operator==(const MapTileGrid&) const = default;

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<MapTile> tiles_;
};

}  // namespace veldrun
