// Paints the temperate theater's terrain tiles as TMP-ready cells: 60 × 30
// diamonds with height, terrain type, ramp type, radar colours and, where
// something rises above the diamond (cliffs, raised slope corners), an extra
// image. Textures repeat every cell so neighbouring tiles meet seamlessly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "demo/art/indexed_image.h"
#include "demo/art/palette_design.h"
#include "engine/data/formats/tmp/ramp_corners.h"

namespace veldrun::demo {

inline constexpr int kTileWidth = 60;
inline constexpr int kTileHeight = 30;
inline constexpr int kDiamondBytes = kTileWidth * kTileHeight / 2;

// Terrain type numbers of the TMP format.
enum class TileTerrain : uint8_t {
  Clear = 13,
  Rough = 14,
  Water = 9,
  Shore = 10,
  Pavement = 11,
  Dirt = 12,
  Cliff = 15,
};

struct TileCellArt {
  int x = 0;  // pixel position of the diamond in the template
  int y = 0;
  int height = 0;  // height levels
  TileTerrain terrain = TileTerrain::Clear;
  int rampType = 0;  // 0..20
  Rgb radarLeft;
  Rgb radarRight;
  std::vector<uint8_t> diamond;  // kDiamondBytes, rows of 4, 8, …, 60, 56, …, 0 pixels
  // Pixels outside the diamond; extraWidth 0 when the cell has none.
  int extraX = 0;
  int extraY = 0;
  int extraWidth = 0;
  int extraHeight = 0;
  std::vector<uint8_t> extra;

  bool hasExtra() const { return extraWidth > 0 && extraHeight > 0; }
};

// One TMP file: a template of width × height cells, row by row; empty
// positions hold nothing.
struct TileTemplateArt {
  int width = 1;
  int height = 1;
  std::vector<std::optional<TileCellArt>> cells;
};

// One tile of a set: its base file and the random variants (a, b, c, …).
struct TileArt {
  std::vector<TileTemplateArt> files;
};

struct TileSetArt {
  std::string setName;   // e.g. "Cliffs"
  std::string fileStem;  // tile t is fileStem + two digits + variant letter + ".tem"
  std::vector<TileArt> tiles;
};

// Diamond row r: where its pixels start and how many there are.
struct DiamondRow {
  int start;
  int count;
};
DiamondRow diamondRow(int row);

// Draws a cell with its diamond's top-left at (x, y), the extra image over
// it, as the terrain renderer does (only non-zero pixels are written).
void drawTileCell(IndexedImage& image, const TileCellArt& cell, int x, int y);

// Every tile set the demo theater needs, in theater-INI order: clear ground,
// ramps 1..20, cliffs, water, shores, roads and ore-field ground.
std::vector<TileSetArt> paintTemperateTileSets();

}  // namespace veldrun::demo
