// Which objects cover each tile (every tile of a building's foundation).
// Kept by spawning and moving; the tiles' land types follow it, and
// listeners (the passability graphs) hear each change.
#pragma once

#include <span>
#include <vector>

#include "engine/game/world/game_object.h"
#include "engine/game/world/map_tiles.h"

namespace veldrun::game {

enum class OccupationChange { Added, Removed, Refreshed };

class OccupationListener {
 public:
  virtual ~OccupationListener() = default;
  virtual void onOccupationChange(std::span<const Tile* const> tiles, GameObject& object,
                                  OccupationChange change) = 0;
};

class TileOccupation {
 public:
  explicit TileOccupation(MapTiles& tiles);

  // Covers (or uncovers) the object's foundation with its top-left at `topLeft`;
  // tiles off the map are skipped. Land types are recomputed and listeners told.
  void occupyTileRange(TileCoords topLeft, GameObject& object);
  void unoccupyTileRange(TileCoords topLeft, GameObject& object);
  // Recomputes the land types under the object and tells the listeners.
  void refresh(TileCoords topLeft, GameObject& object);

  // In the order they arrived.
  const std::vector<GameObject*>& getObjectsOnTile(const Tile& tile) const;
  // All but airborne units.
  std::vector<GameObject*> getGroundObjectsOnTile(const Tile& tile) const;
  std::vector<GameObject*> getAirObjectsOnTile(const Tile& tile) const;
  bool isEmpty(const Tile& tile) const { return getObjectsOnTile(tile).empty(); }

  void addListener(OccupationListener& listener) { listeners_.push_back(&listener); }

 private:
  std::vector<const Tile*> tilesUnder(TileCoords topLeft, const GameObject& object) const;
  void recomputeLandType(Tile& tile) const;
  void notify(const std::vector<const Tile*>& tiles, GameObject& object, OccupationChange change);

  MapTiles& tiles_;
  std::vector<std::vector<GameObject*>> bySlot_;
  std::vector<OccupationListener*> listeners_;
};

}  // namespace veldrun::game
