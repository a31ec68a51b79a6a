// The playable part of the map (the map file's local rectangle). Its units
// are whole cell widths across and cell heights down, so in display
// coordinates (half a cell each) the rectangle covers twice its numbers.
#pragma once

#include "engine/data/formats/map/map_records.h"
#include "engine/game/world/tile.h"

namespace veldrun::game {

class MapBounds {
 public:
  MapBounds() = default;
  explicit MapBounds(MapRect local) : local_(local) {}

  const MapRect& local() const { return local_; }
  // Whether the tile's ground lies inside the playable rectangle.
  bool isWithinBounds(const Tile& tile) const;

 private:
  MapRect local_;
};

}  // namespace veldrun::game
