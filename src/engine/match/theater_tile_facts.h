// The simulation's view of a theater's tile images: terrain type, ramp and
// height of each tile number and sub-tile, read from the theater's tile sets
// (the base file of each tile, as the radar and the simulation use). Without
// tile sets (a theater the content does not have) every tile is clear ground.
#pragma once

#include "engine/data/theater/tile_sets.h"
#include "engine/game/world/map_tiles.h"

namespace veldrun::match {

class TheaterTileFacts final : public game::TileFactsSource {
 public:
  explicit TheaterTileFacts(const TileSets* tileSets) : tileSets_(tileSets) {}
  std::optional<game::TileImageFacts> lookup(int tileNum, int subTile) override;

 private:
  const TileSets* tileSets_;
};

}  // namespace veldrun::match
