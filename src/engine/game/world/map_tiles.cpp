/*
 * Turns the map file's tile list into dense storage for the simulation. The constructor first
 * sizes two index grids, then joins each place with its image facts from the theater into one tile
 * array, and last adds the cell tags and, when asked, the rock behind cliffs. Both grids hold
 * slots into that array, with -1 for a cell without a tile, so lookups by map and by display
 * coordinates reach the same records. The array stops growing once construction ends, so tile
 * pointers and slots stay usable afterwards.
 */
#include "engine/game/world/map_tiles.h"

#include <algorithm>
#include <set>
#include <utility>

#include "common/error.h"
#include "common/log.h"

namespace veldrun::game {

namespace {

constexpr const char* kComponent = "GameMap";

// The tiles behind a cliff tile that may turn to rock.
constexpr TileCoords kCliffBackOffsets[] = {{-2, -2}, {-1, -1}, {-1, 1}, {1, -1}, {0, 1}, {1, 0}};

}  // namespace

MapTiles::MapTiles(const MapContents& map, TileFactsSource& source, double cliffBackImpassability) {
  const std::vector<MapTile>& places = map.tiles.all();
  // The sizes must be final before any slot is worked out, since the width is the row stride: on a
  // map 100 wide, (3, 2) lies at 3 + 2 · 100 = 203.
  for (const MapTile& place : places) {
    width_ = std::max(width_, place.rx + 1);
    height_ = std::max(height_, place.ry + 1);
    displayWidth_ = std::max(displayWidth_, place.dx + 1);
    displayHeight_ = std::max(displayHeight_, place.dy + 1);
  }
  byMapCoords_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), -1);
  byDisplayCoords_.assign(static_cast<size_t>(displayWidth_) * static_cast<size_t>(displayHeight_), -1);
  tiles_.reserve(places.size());

  std::set<int> missingTileNums, steepTileNums;
  std::vector<TileImageFacts> facts;
  facts.reserve(places.size());
  for (const MapTile& place : places) {
    if (place.rx < 0 || place.ry < 0) continue;
    const size_t mapSlot = static_cast<size_t>(place.rx) + static_cast<size_t>(place.ry) * width_;
    if (byMapCoords_[mapSlot] >= 0) continue;  // a cell the grid holds twice keeps its first place
    std::optional<TileImageFacts> image = source.lookup(place.tileNum, place.subTile);
    if (!image) {
      if (missingTileNums.insert(place.tileNum).second)
        log::warn(kComponent, "Tile number {} is not in the theater; its tiles are taken as clear ground",
                  place.tileNum);
      // The default facts are clear, flat and of height 0, so such a tile never counts as a cliff
      // below.
      image = TileImageFacts{};
    }
    std::optional<TerrainType> terrain = terrainTypeFromNumber(image->terrainType);
    if (!terrain) {
      throw Error("Tile (" + std::to_string(place.rx) + ", " + std::to_string(place.ry) +
                  ") has unknown terrain type \"" + std::to_string(image->terrainType) + "\"");
    }
    if (image->rampType < 0 || image->rampType > kMaxRampType) {
      if (steepTileNums.insert(place.tileNum).second)
        log::warn(kComponent, "Tile number {} has ramp type {}; it is taken as flat", place.tileNum,
                  image->rampType);
      image->rampType = 0;
    }
    Tile tile;
    tile.rx = place.rx;
    tile.ry = place.ry;
    tile.dx = place.dx;
    tile.dy = place.dy;
    tile.z = place.z;
    tile.tileNum = place.tileNum;
    tile.subTile = place.subTile;
    tile.terrainType = *terrain;
    tile.rampType = image->rampType;
    tile.terrainLandType = landTypeOf(*terrain);
    tile.landType = tile.terrainLandType;
    byMapCoords_[mapSlot] = static_cast<int32_t>(tiles_.size());
    // A place with a negative display coordinate can be reached by map coordinates only. Where two
    // places share a display cell, the later one takes it.
    if (place.dx >= 0 && place.dy >= 0)
      byDisplayCoords_[static_cast<size_t>(place.dx) + static_cast<size_t>(place.dy) * displayWidth_] =
          static_cast<int32_t>(tiles_.size());
    tiles_.push_back(tile);
    // Pushed in step with tiles_, so facts[slot] describes tiles_[slot] when the cliffs are looked
    // at.
    facts.push_back(*image);
  }
  for (const MapCellTag& cellTag : map.cellTags) {
    // A tag on a cell without a tile is dropped; of two tags on one cell the later stays.
    if (Tile* tile = getByMapCoords(cellTag.coords.rx, cellTag.coords.ry)) tile->tag = cellTag.tagId;
  }
  if (cliffBackImpassability >= 2) applyCliffBackImpassability(facts);

  placeholder_.terrainType = TerrainType::Rock1;
  placeholder_.terrainLandType = LandType::Rock;
  placeholder_.landType = LandType::Rock;
  placeholder_.placeholder = true;
}

// Collects the lower ground around tall cliffs and turns it to rock. For a cliff at (10, 10) the
// tiles looked at are (8, 8), (9, 9), (9, 11), (11, 9), (10, 11) and (11, 10).
void MapTiles::applyCliffBackImpassability(const std::vector<TileImageFacts>& facts) {
  std::vector<size_t> toRock;
  for (size_t slot = 0; slot < tiles_.size(); ++slot) {
    const Tile& cliff = tiles_[slot];
    const TileImageFacts& image = facts[slot];
    if (image.height != 4 || (cliff.terrainType != TerrainType::Cliff && !image.cliffTile)) continue;
    for (TileCoords offset : kCliffBackOffsets) {
      const Tile* behind = get(cliff.coords() + offset);
      // Ground level with the cliff or above it, and any ramp, keeps its land type.
      if (!behind || behind->z >= cliff.z || behind->rampType != 0) continue;
      if (behind->terrainLandType == LandType::Cliff || behind->terrainLandType == LandType::Rough) continue;
      // A tile behind two cliffs is listed twice, which changes nothing, as both entries write the
      // same values.
      toRock.push_back(slotOf(*behind));
    }
  }
  // Decided on the ground as the map gives it, then applied.
  for (size_t slot : toRock) {
    tiles_[slot].terrainLandType = LandType::Rock;
    tiles_[slot].landType = LandType::Rock;
  }
}

Tile* MapTiles::getByMapCoords(int rx, int ry) {
  // as_const picks the const overload; without it this method would call itself without end.
  return const_cast<Tile*>(std::as_const(*this).getByMapCoords(rx, ry));
}

const Tile* MapTiles::getByMapCoords(int rx, int ry) const {
  if (rx < 0 || ry < 0 || rx >= width_ || ry >= height_) return nullptr;
  const int32_t slot = byMapCoords_[static_cast<size_t>(rx) + static_cast<size_t>(ry) * width_];
  // A cell inside the bounds can still be empty, as the map need not fill its whole rectangle.
  return slot < 0 ? nullptr : &tiles_[static_cast<size_t>(slot)];
}

const Tile* MapTiles::getByDisplayCoords(int dx, int dy) const {
  if (dx < 0 || dy < 0 || dx >= displayWidth_ || dy >= displayHeight_) return nullptr;
  const int32_t slot = byDisplayCoords_[static_cast<size_t>(dx) + static_cast<size_t>(dy) * displayWidth_];
  return slot < 0 ? nullptr : &tiles_[static_cast<size_t>(slot)];
}

const Tile& MapTiles::getOrPlaceholder(TileCoords c) const {
  const Tile* tile = get(c);
  return tile ? *tile : placeholder_;
}

const Tile* MapTiles::neighbour(const Tile& from, Direction direction) const {
  return get(from.coords() + directionOffset(direction));
}

}  // namespace veldrun::game
