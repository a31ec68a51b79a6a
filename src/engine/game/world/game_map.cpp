/*
 * Builds the map's tiles with the containers laid over them, and answers bounds and zone queries
 * by combining the two.
 */
#include "engine/game/world/game_map.h"

namespace veldrun::game {

// Members are built in the order the class declares them, so `tiles` must stay declared ahead of
// the containers that take it or its size.
GameMap::GameMap(const MapContents& map, TileFactsSource& facts, double cliffBackImpassability)
    : tiles(map, facts, cliffBackImpassability),
      mapBounds(map.localSize),
      tileOccupation(tiles),
      technosByTile(tiles.width(), tiles.height()),
      tileOcclusion(tiles) {
  for (const MapPoint& start : map.startingLocations) startingLocations_.push_back({start.rx, start.ry});
}

bool GameMap::isWithinBounds(TileCoords at) const {
  const Tile* tile = tiles.get(at);
  // A position with no tile is out of bounds; the null check must come first.
  return tile && mapBounds.isWithinBounds(*tile);
}

ZoneType GameMap::getTileZone(const Tile& tile, bool ignoreBridge) const {
  if (tile.onBridgeLandType && !ignoreBridge) return zoneTypeOf(*tile.onBridgeLandType);
  return zoneTypeOf(tile.landType);
}

}  // namespace veldrun::game
