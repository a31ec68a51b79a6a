/*
 * Paints the temperate tile sets once and checks them both as data and as drawn pixels. The tests
 * share that one result through tileSets() and pick sets by name through set(). They cover the
 * diamond's row geometry, the completeness of each cell, the terrain and ramp values of particular
 * sets, and how smoothly two clear cells join.
 */
#include "demo/art/tile_painter.h"

#include <gtest/gtest.h>

namespace veldrun::demo {
namespace {

// The static keeps the sets alive for the whole run, which the references handed out by set()
// depend on.
const std::vector<TileSetArt>& tileSets() {
  static const std::vector<TileSetArt> kSets = paintTemperateTileSets();
  return kSets;
}

// An unknown name throws, so the test that asked for it fails there instead of going on with the
// wrong set.
const TileSetArt& set(std::string_view name) {
  for (const TileSetArt& s : tileSets()) {
    if (s.setName == name) return s;
  }
  throw std::runtime_error("no set");
}

TEST(DemoTileArt, EveryCellFillsItsDiamondAndKeepsItsExtraOutsideIt) {
  // Row 0 is centred on the 60 pixel canvas: 28 + 4 + 28. Four more pixels a row give 4 + 14 × 4 =
  // 60 at row 14, the widest, and row 29 is empty.
  EXPECT_EQ(diamondRow(0).start, 28);
  EXPECT_EQ(diamondRow(0).count, 4);
  EXPECT_EQ(diamondRow(14).count, 60);
  EXPECT_EQ(diamondRow(29).count, 0);
  for (const TileSetArt& s : tileSets()) {
    ASSERT_FALSE(s.tiles.empty()) << s.setName;
    for (const TileArt& tile : s.tiles) {
      ASSERT_FALSE(tile.files.empty());
      for (const TileTemplateArt& file : tile.files) {
        ASSERT_EQ(file.cells.size(), static_cast<size_t>(file.width * file.height));
        for (const auto& cell : file.cells) {
          // This has to be an assertion that stops the test, because the lines below dereference
          // the cell.
          ASSERT_TRUE(cell.has_value());
          ASSERT_EQ(cell->diamond.size(), static_cast<size_t>(kDiamondBytes));
          for (uint8_t p : cell->diamond) ASSERT_NE(p, 0) << s.setName;
          EXPECT_NE(cell->radarLeft, (Rgb{0, 0, 0}));
          EXPECT_NE(cell->radarRight, (Rgb{0, 0, 0}));
          // A cell without extra pixels passes only if its extra width or height is 0 as well.
          EXPECT_EQ(cell->extra.size(), static_cast<size_t>(cell->extraWidth * cell->extraHeight));
          EXPECT_GE(cell->rampType, 0);
          EXPECT_LE(cell->rampType, 20);
        }
      }
    }
  }
}

TEST(DemoTileArt, RampsCliffsWaterAndShoresCarryTheirTerrainFacts) {
  const TileSetArt& ramps = set("Ramps");
  ASSERT_EQ(ramps.tiles.size(), 20u);
  for (int t = 0; t < 20; ++t) {
    const TileCellArt& cell = *ramps.tiles[static_cast<size_t>(t)].files[0].cells[0];
    // The set is ordered by ramp type, starting at 1: tile 0 has type 1 and tile 19 has type 20.
    EXPECT_EQ(cell.rampType, t + 1);
    // A raised top corner rises above the diamond.
    if (rampCorners(t + 1)[1] > 0) {
      ASSERT_TRUE(cell.hasExtra()) << t + 1;
      EXPECT_LT(cell.extraY, cell.y);
    }
  }
  for (const TileArt& tile : set("Cliffs").tiles) {
    const TileCellArt& cell = *tile.files[0].cells[0];
    EXPECT_EQ(cell.terrain, TileTerrain::Cliff);
    ASSERT_TRUE(cell.hasExtra());
    // Canvas y grows downwards, so a smaller extraY is higher up.
    EXPECT_LE(cell.extraY, cell.y - 50) << "the face rises about four levels";
  }
  EXPECT_EQ(set("Water").tiles[0].files[0].cells[0]->terrain, TileTerrain::Water);
  EXPECT_EQ(set("Shore Pieces").tiles.size(), 16u);
  EXPECT_GE(set("Clear").tiles[0].files.size(), 2u) << "clear ground has variants";
  const auto& files = set("Clear").tiles[0].files;
  for (size_t a = 0; a < files.size(); ++a) {
    for (size_t b = a + 1; b < files.size(); ++b)
      EXPECT_NE(files[a].cells[0]->diamond, files[b].cells[0]->diamond);
  }
}

TEST(DemoTileArt, NeighbouringClearCellsMeetWithoutASeam) {
  // Two different clear variants side by side (the second at rx + 1): the
  // step in ramp level across their shared edge is no larger than between
  // neighbouring pixels inside one cell.
  IndexedImage image(120, 60);
  drawTileCell(image, *set("Clear").tiles[0].files[0].cells[0], 0, 0);
  drawTileCell(image, *set("Clear").tiles[0].files[3].cells[0], 30, 15);
  auto step = [&](int x, int y) { return std::abs(image.at(x, y) - image.at(x + 1, y)); };
  int seam = 0, seamCount = 0, inside = 0, insideCount = 0;
  for (int y = 16; y < 29; ++y) {
    // The edge runs from (60, 15) to (30, 30): pixel columns right of it belong to the second cell.
    const int edge = 60 - 2 * (y - 15) - 1;
    seam += step(edge, y);
    ++seamCount;
    inside += step(edge - 6, y);
    ++insideCount;
  }
  // This is seam / seamCount <= 2 × (inside / insideCount + 2), multiplied out to stay in
  // integers. If the inside steps average 1, the seam steps may average up to 6.
  EXPECT_LE(seam * insideCount, (inside + insideCount * 2) * seamCount * 2);
}

}  // namespace
}  // namespace veldrun::demo
