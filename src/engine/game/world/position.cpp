/*
 * Keeps an object's place as a tile plus an offset and derives map and world points from them on
 * demand. The setters and moves store the new values first and then report through changed, so the
 * observer reads the new state and is given the old tile. Relative moves are turned into absolute
 * ones and end in moveToTileCoords.
 */
#include "engine/game/world/position.h"

#include <cmath>

#include "common/error.h"
#include "common/numbers.h"

namespace veldrun::game {

namespace {

double floorOf(double v) {
  return std::floor(v);
}

}  // namespace

Vec2 Position::mapPosition() const {
  return {tile_.rx * double{LEPTONS_PER_TILE} + offset_.x + centerOffset_.x,
          tile_.ry * double{LEPTONS_PER_TILE} + offset_.y + centerOffset_.y};
}

double Position::groundLevelAt() const {
  const Tile& tile = tileRecord();
  // The ramp is sampled at the offset within the tile, as a fraction of its side; the centre
  // offset plays no part.
  return tile.z + rampHeightAt(tile.rampType, offset_.x / LEPTONS_PER_TILE, offset_.y / LEPTONS_PER_TILE);
}

Vec3 Position::worldPosition() const {
  const Vec2 ground = mapPosition();
  return {ground.x, coords::tileHeightToWorld(groundLevelAt() + tileElevation_), ground.y};
}

void Position::changed(TileCoords previousTile) {
  if (observer_) observer_->onPositionChange(previousTile, previousTile != tile_);
}

void Position::setTile(TileCoords tile) {
  const TileCoords previous = tile_;
  tile_ = tile;
  changed(previous);
}

void Position::setSubCell(int subCell) {
  desiredSubCell_ = subCell;
  offset_ = subCellOffset(subCell);
  changed(tile_);
}

void Position::moveToTileCell(TileCoords tile, int subCell) {
  const TileCoords previous = tile_;
  tile_ = tile;
  desiredSubCell_ = subCell;
  offset_ = subCellOffset(subCell);
  changed(previous);
}

void Position::moveToTileCoords(double x, double y, bool allowPlaceholder) {
  const double fx = floorOf(x), fy = floorOf(y);
  // The cast saturates, so coordinates too large for an int do not overflow.
  const TileCoords tile{num::saturatingCast<int>(fx), num::saturatingCast<int>(fy)};
  if (!allowPlaceholder && !tiles_->get(tile)) {
    throw Error("Attempted move to a non-existent tile: [" + num::numberToString(fx) + "," +
                num::numberToString(fy) + "]");
  }
  const TileCoords previous = tile_;
  tile_ = tile;
  // For x = 10.5 the tile is 10 and the offset 0.5 · 256 = 128. Since floor rounds down, -0.25
  // gives tile -1 and offset 192, never a negative offset.
  offset_ = {(x - fx) * LEPTONS_PER_TILE, (y - fy) * LEPTONS_PER_TILE};
  changed(previous);
}

void Position::moveToLeptons(Vec2 leptons) {
  moveToTileCoords(leptons.x / LEPTONS_PER_TILE, leptons.y / LEPTONS_PER_TILE, true);
}

void Position::moveByLeptons(double dx, double dy) {
  // Leaves out the centre offset, unlike mapPosition; with it, a building would shift by half its
  // foundation on each move.
  const Vec2 at{tile_.rx * double{LEPTONS_PER_TILE} + offset_.x,
                tile_.ry * double{LEPTONS_PER_TILE} + offset_.y};
  moveToLeptons({at.x + dx, at.y + dy});
}

void Position::moveByLeptons3(Vec3 delta) {
  // The height is read before the ground move, so a slope at the new place does not lift or lower
  // the object.
  const double worldY = worldPosition().y + delta.y;
  moveByLeptons(delta.x, delta.z);
  setAbsoluteElevationWorld(worldY);
}

void Position::setTileElevation(double levels) {
  tileElevation_ = levels;
  changed(tile_);
}

void Position::setAbsoluteElevationWorld(double worldY) {
  // Rounded to 14 decimals so a round trip through world height keeps whole levels whole.
  const double levels = num::roundHalfUp(coords::worldToTileHeight(worldY) * 1e14) / 1e14;
  // Elevation is stored relative to the ground: level 5 above ground at 2 is kept as 3.
  setTileElevation(levels - groundLevelAt());
}

void Position::visitState(StateVisitor& v) {
  const TileCoords before = tile_;
  v.field("tile", tile_);
  v.field("offsetX", offset_.x);
  v.field("offsetY", offset_.y);
  v.field("desiredSubCell", desiredSubCell_);
  v.field("tileElevation", tileElevation_);
  if (v.restoring()) {
    if (desiredSubCell_ < 0 || desiredSubCell_ >= kSubCellCount) v.fail("sub-cell out of range");
    // Sent after all fields are read, so the observer sees the restored position as a whole.
    changed(before);
  } else {
    const Vec3 world = worldPosition();
    v.derived("subCell", subCell());
    v.derived("world", nlohmann::json::array({world.x, world.y, world.z}));
  }
}

}  // namespace veldrun::game
