/*
 * Converts between tiles, directions, height levels, world units and sub-cells. The height scale
 * takes its cosines from dmath, and both height conversions go through zScale(), which keeps them
 * inverse to each other.
 */
#include "engine/game/world/coords.h"

#include "common/error.h"
#include "engine/game/math/deterministic_math.h"

namespace veldrun::game {

std::string tileId(TileCoords tile) {
  return std::to_string(tile.rx) + "_" + std::to_string(tile.ry);
}

TileCoords directionOffset(Direction direction) {
  static constexpr std::array<TileCoords, kDirectionCount> kOffsets = {{
      {-1, -1},  // Top
      {-1, 0},   // TopLeft
      {0, -1},   // TopRight
      {-1, 1},   // Left
      {1, -1},   // Right
      {0, 1},    // BottomLeft
      {1, 1},    // Bottom
      {1, 0},    // BottomRight
  }};
  const int index = static_cast<int>(direction);
  // An enum class can hold any number cast to it, so the index is checked before the table is
  // read.
  if (index < 0 || index >= kDirectionCount) throw Error("Invalid direction");
  return kOffsets[static_cast<size_t>(index)];
}

namespace coords {

double ISO_CAMERA_ALPHA() {
  return dmath::kPi / 6;
}
double ISO_CAMERA_BETA() {
  return dmath::kPi / 4;
}
double zScale() {
  return dmath::cos(ISO_CAMERA_BETA()) / dmath::cos(ISO_CAMERA_ALPHA());
}
// The scale is about 0.8165, so one level is about 104.5 world units.
double tileHeightToWorld(double levels) {
  return levels * 128 * zScale();
}
double worldToTileHeight(double worldY) {
  return worldY / (128 * zScale());
}

}  // namespace coords

Vec2 subCellOffset(int subCell) {
  static constexpr std::array<Vec2, kSubCellCount> kOffsets = {
      {{128, 128}, {64, 64}, {192, 64}, {64, 192}, {192, 192}}};
  if (subCell < 0 || subCell >= kSubCellCount) return kOffsets[0];
  return kOffsets[static_cast<size_t>(subCell)];
}

int subCellAt(Vec2 offset) {
  // The tile's very corner counts as the centre, although the signs below would give quarter 1.
  if (offset.x == 0 && offset.y == 0) return 0;
  auto sign = [](double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
  const int sx = sign(offset.x / LEPTONS_PER_TILE - 0.5);
  const int sy = sign(offset.y / LEPTONS_PER_TILE - 0.5);
  // An offset exactly on either middle line belongs to no quarter.
  if (sx == 0 || sy == 0) return 0;
  // Numbers the quarters row by row: (192, 64) has sx = 1 and sy = -1, giving 0 + 1 + 1 = 2; (64,
  // 192) gives 2 + 0 + 1 = 3.
  return sy + 1 + (sx + 1) / 2 + 1;
}

}  // namespace veldrun::game
