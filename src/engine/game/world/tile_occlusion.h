// Which tiles are hidden behind tall buildings (for the renderer and for
// selection). A building whose art can hide things covers, for each height
// step above 2 of its art's OccupyHeight, its top-edge and left-edge
// foundation tiles shifted up by that step, plus the art's AddOccupy cells
// without its RemoveOccupy cells.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/world/game_object.h"
#include "engine/game/world/map_tiles.h"

namespace veldrun::game {

class TileOcclusion {
 public:
  explicit TileOcclusion(const MapTiles& tiles) : tiles_(tiles), counts_(tiles.count(), 0) {}

  void addOccluder(const Building& building);
  void removeOccluder(const Building& building);
  bool isTileOccluded(const Tile& tile) const { return counts_[tiles_.slotOf(tile)] > 0; }

  // The tiles the building hides (off-map ones left out).
  std::vector<const Tile*> occludedTiles(const Building& building) const;

 private:
  const MapTiles& tiles_;
  std::vector<uint16_t> counts_;
};

}  // namespace veldrun::game
