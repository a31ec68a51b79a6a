/*
 * Answers a tile query from the theater's tile sets, with default facts when there are none and no
 * value when the tile cannot be read.
 */
#include "engine/match/theater_tile_facts.h"

namespace veldrun::match {

std::optional<game::TileImageFacts> TheaterTileFacts::lookup(int tileNum, int subTile) {
  if (!tileSets_) return game::TileImageFacts{};
  try {
    const TileSets::TileImage image = tileSets_->getTileImage(tileNum, subTile, pickFirst);
    if (!image.image) return std::nullopt;
    return game::TileImageFacts{image.image->terrainType, image.image->rampType, image.image->height,
                                tileSets_->isCliffTile(tileNum)};
  } catch (const TileSetError&) {
    // An unknown tile ends like one without an image, so callers handle a single case.
    return std::nullopt;
  }
}

}  // namespace veldrun::match
