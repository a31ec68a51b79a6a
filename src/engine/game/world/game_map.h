// The game map: the tiles, the playable bounds and the containers kept over
// them (tile occupation, the techno quad tree, occlusion).
#pragma once

#include <vector>

#include "engine/data/formats/map/map_contents.h"
#include "engine/game/world/map_bounds.h"
#include "engine/game/world/map_tiles.h"
#include "engine/game/world/region_quad_tree.h"
#include "engine/game/world/tile_occlusion.h"
#include "engine/game/world/tile_occupation.h"

namespace veldrun::game {

class GameMap {
 public:
  GameMap(const MapContents& map, TileFactsSource& facts, double cliffBackImpassability);
  GameMap(const GameMap&) = delete;
  GameMap& operator=(const GameMap&) = delete;

  MapTiles tiles;
  MapBounds mapBounds;
  TileOccupation tileOccupation;
  RegionQuadTree technosByTile;
  TileOcclusion tileOcclusion;

  bool isWithinBounds(TileCoords tile) const;
  // The ground zone of a tile (the deck's when a bridge crosses it, unless asked not to).
  ZoneType getTileZone(const Tile& tile, bool ignoreBridge = false) const;
  // The map's start positions, by waypoint 0..7.
  const std::vector<TileCoords>& startingLocations() const { return startingLocations_; }

 private:
  std::vector<TileCoords> startingLocations_;
};

}  // namespace veldrun::game
