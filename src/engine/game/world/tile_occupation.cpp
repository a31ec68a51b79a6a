/*
 * Keeps a list of objects for each tile slot and derives the tile's land type from it. Occupying,
 * unoccupying and refreshing take the same path: find the tiles under the foundation, change the
 * lists if needed, then notify, which recomputes land types before it calls the listeners. The
 * lists hold plain pointers, so an object has to be unoccupied before it is destroyed.
 */
#include "engine/game/world/tile_occupation.h"

#include <algorithm>

namespace veldrun::game {

namespace {

bool isAirborne(const GameObject& object) {
  return object.isUnit() && static_cast<const Unit&>(object).zone == ZoneType::Air;
}

}  // namespace

TileOccupation::TileOccupation(MapTiles& tiles) : tiles_(tiles), bySlot_(tiles.count()) {}

std::vector<const Tile*> TileOccupation::tilesUnder(TileCoords topLeft, const GameObject& object) const {
  const FoundationSize size = object.foundation();
  std::vector<const Tile*> covered;
  covered.reserve(static_cast<size_t>(size.width) * static_cast<size_t>(size.height));
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      if (const Tile* tile = tiles_.get({topLeft.rx + x, topLeft.ry + y})) covered.push_back(tile);
    }
  }
  return covered;
}

void TileOccupation::occupyTileRange(TileCoords topLeft, GameObject& object) {
  const std::vector<const Tile*> covered = tilesUnder(topLeft, object);
  // The lists must change before notify, which reads them to work out the land types.
  for (const Tile* tile : covered) bySlot_[tiles_.slotOf(*tile)].push_back(&object);
  notify(covered, object, OccupationChange::Added);
}

// Needs the same corner and foundation the object was added with, or entries stay behind on tiles
// no longer covered.
void TileOccupation::unoccupyTileRange(TileCoords topLeft, GameObject& object) {
  const std::vector<const Tile*> covered = tilesUnder(topLeft, object);
  for (const Tile* tile : covered) {
    std::vector<GameObject*>& on = bySlot_[tiles_.slotOf(*tile)];
    // Keeps the arrival order of the objects that remain.
    on.erase(std::remove(on.begin(), on.end(), &object), on.end());
  }
  notify(covered, object, OccupationChange::Removed);
}

void TileOccupation::refresh(TileCoords topLeft, GameObject& object) {
  notify(tilesUnder(topLeft, object), object, OccupationChange::Refreshed);
}

void TileOccupation::notify(const std::vector<const Tile*>& tiles, GameObject& object,
                            OccupationChange change) {
  // All tiles are finished before the first listener runs, so none sees a half-updated foundation.
  // The lookup by coordinates yields the mutable tile.
  for (const Tile* tile : tiles) recomputeLandType(*tiles_.get(tile->coords()));
  for (OccupationListener* listener : listeners_) listener->onOccupationChange(tiles, object, change);
}

// Returns the live list, which changes with occupation; the ground and air variants return copies
// that can be walked while objects move.
const std::vector<GameObject*>& TileOccupation::getObjectsOnTile(const Tile& tile) const {
  return bySlot_[tiles_.slotOf(tile)];
}

std::vector<GameObject*> TileOccupation::getGroundObjectsOnTile(const Tile& tile) const {
  std::vector<GameObject*> ground;
  for (GameObject* object : getObjectsOnTile(tile)) {
    if (!isAirborne(*object)) ground.push_back(object);
  }
  return ground;
}

std::vector<GameObject*> TileOccupation::getAirObjectsOnTile(const Tile& tile) const {
  std::vector<GameObject*> air;
  for (GameObject* object : getObjectsOnTile(tile)) {
    if (isAirborne(*object)) air.push_back(object);
  }
  return air;
}

// Starts from the terrain's own land type, not the current one, so a tile falls back once its
// occupants leave. Walls win over tiberium, tiberium over other overlays, and those over the
// terrain: a Clear tile with ore and a wall is Wall, then Tiberium when the wall goes.
void TileOccupation::recomputeLandType(Tile& tile) const {
  // Rock keeps its land type whatever stands on it.
  if (tile.terrainLandType == LandType::Rock) {
    tile.landType = LandType::Rock;
    return;
  }
  LandType land = tile.terrainLandType;
  bool wall = false, tiberium = false;
  std::optional<LandType> overlayLand;
  for (const GameObject* object : bySlot_[tiles_.slotOf(tile)]) {
    if (object->isBuilding() && static_cast<const Building*>(object)->isWall()) wall = true;
    if (!object->isOverlay()) continue;
    const Overlay& overlay = static_cast<const Overlay&>(*object);
    if (overlay.isWall()) {
      wall = true;
    } else if (overlay.isTiberium()) {
      tiberium = true;
    } else if (overlay.overlayRules().land != LandType::Clear && !overlay.isBridge()) {
      // With several such overlays the one that arrived last decides.
      overlayLand = overlay.overlayRules().land;
    }
  }
  if (wall) {
    land = LandType::Wall;
  } else if (tiberium) {
    land = LandType::Tiberium;
  } else if (overlayLand) {
    land = *overlayLand;
  }
  tile.landType = land;
}

}  // namespace veldrun::game
