// Where an object is: its tile, the offset within the tile in leptons, a
// centre offset (half a building's foundation), the sub-cell infantry want
// and the height above the ground at that point. Every change tells the
// observer (the world, while the object is on the map) whether the tile
// changed.
#pragma once

#include "engine/game/math/vector_math.h"
#include "engine/game/state/state_visitor.h"
#include "engine/game/world/map_tiles.h"

namespace veldrun::game {

class PositionObserver {
 public:
  virtual ~PositionObserver() = default;
  virtual void onPositionChange(TileCoords previousTile, bool tileChanged) = 0;
};

class Position {
 public:
  explicit Position(const MapTiles& tiles) : tiles_(&tiles) {}

  TileCoords tile() const { return tile_; }
  // The map tile, or the placeholder when the position is off the map.
  const Tile& tileRecord() const { return tiles_->getOrPlaceholder(tile_); }
  Vec2 tileOffset() const { return offset_; }
  Vec2 centerOffset() const { return centerOffset_; }
  void setCenterOffset(Vec2 offset) { centerOffset_ = offset; }
  int desiredSubCell() const { return desiredSubCell_; }
  // The sub-cell the offset falls in.
  int subCell() const { return subCellAt(offset_); }
  // Height levels above the ground at this point.
  double tileElevation() const { return tileElevation_; }
  // Leptons on the ground plane (x, y) and the world point (x, height, y).
  Vec2 mapPosition() const;
  Vec3 worldPosition() const;

  // Keeps the offset.
  void setTile(TileCoords tile);
  void setSubCell(int subCell);
  void moveToTileCell(TileCoords tile, int subCell);
  // Fractional tile coordinates: floor gives the tile, the fraction × 256 the
  // offset. Throws Error "Attempted move to a non-existent tile: [x,y]" for a
  // tile off the map unless placeholders are allowed.
  void moveToTileCoords(double x, double y, bool allowPlaceholder = false);
  void moveToLeptons(Vec2 leptons);
  void moveByLeptons(double dx, double dy);
  void moveByLeptons3(Vec3 delta);
  void setTileElevation(double levels);
  void setAbsoluteElevationWorld(double worldY);

  void setObserver(PositionObserver* observer) { observer_ = observer; }
  void visitState(StateVisitor& v);

 private:
  double groundLevelAt() const;
  void changed(TileCoords previousTile);

  const MapTiles* tiles_;
  PositionObserver* observer_ = nullptr;
  TileCoords tile_;
  Vec2 offset_;
  Vec2 centerOffset_;
  int desiredSubCell_ = 0;
  double tileElevation_ = 0;
};

}  // namespace veldrun::game
