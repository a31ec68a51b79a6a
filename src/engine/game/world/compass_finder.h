// Tiles around a centre in the eight compass directions, ring by ring:
// (+d,0), (+d,+d), (0,+d), (−d,+d), (−d,0), (−d,−d), (0,−d), (+d,−d) at
// distance d, from the first distance up to the last; tiles off the map are
// passed over.
#pragma once

#include <optional>

#include "engine/game/world/map_tiles.h"

namespace veldrun::game {

class CompassFinder {
 public:
  CompassFinder(const MapTiles& tiles, TileCoords centre, int firstDistance, int lastDistance)
      : tiles_(tiles), centre_(centre), distance_(firstDistance), lastDistance_(lastDistance) {}

  // The next tile on the map, or nothing once every ring is done.
  const Tile* next();

 private:
  const MapTiles& tiles_;
  TileCoords centre_;
  int distance_;
  int lastDistance_;
  int direction_ = 0;
};

}  // namespace veldrun::game
