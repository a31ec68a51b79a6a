// A small map drawn from tiles made here: every cell has a tile of its own
// whose picture is filled with its own palette index, so a probed pixel
// tells which cell drew it. Cells can be raised and sloped; ramp cells are
// drawn with their corners raised as the ramp says.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data/formats/map/map_contents.h"
#include "engine/data/theater/theater.h"
#include "engine/data/theater/tile_sets.h"
#include "engine/render/coords/map_camera.h"
#include "engine/render/map/map_cells.h"

namespace veldrun::render::testing {

struct ShapedCell {
  MapPoint cell;
  int z = 0;
  int ramp = 0;
};

// Palette index i is (i, 255 − i, 128): the red channel tells the index.
Palette probePalette();

class TerrainFixture {
 public:
  // Tile 0 is clear ground (index kClearIndex); cell n of the grid gets tile n + 1, index n + 1.
  static constexpr int kClearIndex = 250;

  TerrainFixture(int width, int height, const std::vector<ShapedCell>& shaped = {});

 private:
  std::unique_ptr<TmpSource> tmps_;  // the tile sets read their files from it

 public:
  MapContents map;
  std::unique_ptr<TileSets> tiles;
  Theater theater;

  // The palette index the cell is filled with; nothing off the map.
  std::optional<int> indexOf(MapPoint cell) const;
  std::optional<MapPoint> cellOfIndex(int index) const;
  // A camera over the whole map with a view of this size, free to pan anywhere.
  MapCamera camera(int viewWidth, int viewHeight) const;

 private:
  std::map<std::pair<int, int>, int> indexByCell_;
};

}  // namespace veldrun::render::testing
