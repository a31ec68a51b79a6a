// The world's coordinate model: tiles (rx, ry) with height levels, 256
// leptons per tile on the ground plane, the height scale, the eight
// neighbour directions and the infantry sub-cells.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

#include "engine/game/math/vector_math.h"

namespace veldrun::game {

inline constexpr int LEPTONS_PER_TILE = 256;
inline constexpr int ISO_TILE_SIZE = 30;
inline constexpr double ISO_WORLD_SCALE = 256.0 / 30.0;

// A tile's map coordinates. Ordered row by row (ry, then rx), the order map
// walks use.
struct TileCoords {
  int rx = 0;
  int ry = 0;

  friend bool operator==(TileCoords a, TileCoords b) = default;
  friend auto operator<=>(TileCoords a, TileCoords b) {
    if (auto c = a.ry <=> b.ry; c != 0) return c;
    return a.rx <=> b.rx;
  }
  friend TileCoords operator+(TileCoords a, TileCoords b) { return {a.rx + b.rx, a.ry + b.ry}; }
  friend TileCoords operator-(TileCoords a, TileCoords b) { return {a.rx - b.rx, a.ry - b.ry}; }
};

// "rx_ry", the tile's id text.
std::string tileId(TileCoords tile);

// The neighbour directions, in the order their numbers give.
enum class Direction { Top = 0, TopLeft, TopRight, Left, Right, BottomLeft, Bottom, BottomRight };
inline constexpr int kDirectionCount = 8;
// (Δrx, Δry) of a direction; throws Error "Invalid direction" outside 0..7.
TileCoords directionOffset(Direction direction);

namespace coords {

// cos(π/4) / cos(π/6), through the deterministic maths.
double zScale();
double ISO_CAMERA_ALPHA();
double ISO_CAMERA_BETA();
// World height of a height level and its inverse.
double tileHeightToWorld(double levels);
double worldToTileHeight(double worldY);

}  // namespace coords

// Sub-cells: 0 the tile centre, 1..4 the quarters.
inline constexpr int kSubCellCount = 5;
// The order new infantry take sub-cells in.
inline constexpr std::array<int, 3> SUB_CELLS = {2, 4, 3};
// The offset (leptons within the tile) of a sub-cell; the centre for a number outside 0..4.
Vec2 subCellOffset(int subCell);
// The sub-cell an offset within a tile falls in.
int subCellAt(Vec2 offset);

}  // namespace veldrun::game
