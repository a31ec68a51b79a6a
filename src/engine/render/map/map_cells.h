// The map's cells as the renderer sees them: each cell's record (tile,
// sub-tile, height) with the theater cell picture it draws, found by (rx, ry).
// A tile the theater lacks, or a sub-tile its file lacks, is drawn as clear
// ground at the cell's height (one warning per tile number); so is every
// tile when the map's own theater could not be loaded.
#pragma once

#include <memory>
#include <vector>

#include "engine/data/formats/map/map_contents.h"
#include "engine/data/theater/tile_sets.h"

namespace veldrun::render {

struct MapCell {
  MapTile tile;          // as the map gives it (height included)
  int drawnTileNum = 0;  // the tile drawn: the map's, or 0 for clear ground
  int drawnSubTile = 0;
  const TmpImage* image =
      nullptr;  // the base file's cell (terrain facts); null if even clear ground is missing
  int rampType = 0;
  bool substituted = false;  // drawn as clear ground in place of the map's tile
};

class MapCells {
 public:
  // `tiles` null: the map's theater is not loaded, every cell is clear ground
  // of `fallback` (which may be null too: then cells have no picture).
  MapCells(const MapContents& map, const TileSets* tiles, const TileSets* fallback = nullptr);

  const MapRect& fullSize() const { return fullSize_; }
  const MapRect& localSize() const { return localSize_; }
  // Back to front: by screen row (the grid's dy), then left to right.
  const std::vector<MapCell>& all() const { return cells_; }
  // Null off the map.
  const MapCell* at(int rx, int ry) const;
  int maxHeight() const { return maxHeight_; }
  // Tile numbers drawn as clear ground instead.
  const std::vector<int>& substitutedTiles() const { return substitutedTiles_; }
  // The theater whose pictures the cells use (null when none).
  const TileSets* tileSets() const { return drawnFrom_; }

 private:
  MapRect fullSize_;
  MapRect localSize_;
  std::vector<MapCell> cells_;
  // Dense index over the cells' (rx, ry) range: position in cells_ + 1, 0 for none.
  int minRx_ = 0, minRy_ = 0, spanX_ = 0, spanY_ = 0;
  std::vector<uint32_t> index_;
  int maxHeight_ = 0;
  std::vector<int> substitutedTiles_;
  const TileSets* drawnFrom_ = nullptr;
  // Keep the base files the cells point into alive.
  std::vector<std::shared_ptr<const TmpFile>> files_;
};

}  // namespace veldrun::render
