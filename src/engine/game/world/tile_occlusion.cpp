/*
 * Counts, per tile, how many buildings hide it, so overlapping buildings can come and go
 * independently. Adding and removing both work the tiles out afresh, so a building's position,
 * foundation and art must be the same at both calls.
 */
#include "engine/game/world/tile_occlusion.h"

#include <algorithm>
#include <set>

#include "common/numbers.h"

namespace veldrun::game {

namespace {

// The cells of AddOccupy1, AddOccupy2, ... (or RemoveOccupy...), "x,y" each, up to the first missing one.
std::vector<TileCoords> listedCells(const IniSection& art, std::string_view prefix) {
  std::vector<TileCoords> cells;
  for (int n = 1;; ++n) {
    // A gap ends the list: with entries 1 and 3, only 1 is read.
    const std::vector<double> xy = art.getNumberArray(std::string(prefix) + std::to_string(n));
    if (xy.size() < 2) break;
    cells.push_back({num::saturatingCast<int>(xy[0]), num::saturatingCast<int>(xy[1])});
  }
  return cells;
}

}  // namespace

std::vector<const Tile*> TileOcclusion::occludedTiles(const Building& building) const {
  const rules::ObjectArt* art = building.art();
  if (!art || !art->ini.getBool("CanHideThings", true)) return {};
  const FoundationSize size = building.foundation();
  // A set, because the two edges share a corner and each building may count only once per tile.
  std::set<TileCoords> cells;
  const int occupyHeight = num::saturatingCast<int>(art->ini.getNumber("OccupyHeight", 0));
  // Height 4 gives steps 1 and 2; for a 2x2 foundation step 1 adds (-1,-1), (0,-1) and (-1,0).
  for (int k = 1; k <= occupyHeight - 2; ++k) {
    for (int x = 0; x < size.width; ++x) cells.insert({x - k, -k});
    for (int y = 0; y < size.height; ++y) cells.insert({-k, y - k});
  }
  for (TileCoords cell : listedCells(art->ini, "AddOccupy")) cells.insert(cell);
  // Erased last, so a removal wins over both the steps and the added cells.
  for (TileCoords cell : listedCells(art->ini, "RemoveOccupy")) cells.erase(cell);
  std::vector<const Tile*> tiles;
  for (TileCoords cell : cells) {
    if (const Tile* tile = tiles_.get(building.tile() + cell)) tiles.push_back(tile);
  }
  return tiles;
}

void TileOcclusion::addOccluder(const Building& building) {
  for (const Tile* tile : occludedTiles(building)) {
    uint16_t& count = counts_[tiles_.slotOf(*tile)];
    // Stops at the maximum, since wrapping to 0 would show the tile as uncovered.
    if (count < UINT16_MAX) ++count;
  }
}

void TileOcclusion::removeOccluder(const Building& building) {
  for (const Tile* tile : occludedTiles(building)) {
    uint16_t& count = counts_[tiles_.slotOf(*tile)];
    if (count > 0) --count;
  }
}

}  // namespace veldrun::game
