// The minimap shows each cell in its radar colour: the ground's at half
// brightness, decorations and technos over it, black where unexplored.
#include <gtest/gtest.h>

#include "engine/render/minimap/minimap.h"
#include "engine/render/shroud/shroud_grid.h"
#include "engine/render/terrain_fixture.h"

namespace veldrun::render {
namespace {

using testing::TerrainFixture;

TEST(Minimap, ColoursCellsByWhatIsOnThemAndHidesTheUnexplored) {
  const TerrainFixture fixture(10, 10);
  const MapCells cells(fixture.map, fixture.tiles.get());
  const IsoCoords iso = IsoCoords::forMap(fixture.map.fullSize);
  // The four cells lie within the revealed radius of 2 around (10, 10), so the shroud does not
  // blacken them.
  const MapPoint ore{10, 10}, tank{11, 10}, wall{10, 11}, bare{9, 10};
  using Kind = MinimapObject::Kind;
  // The cell at tank holds both a terrain object and a techno, which tests the priority between
  // them; the techno's owner colour must win.
  const MinimapColors colors(cells,
                             {{.kind = Kind::Ore, .cell = ore},
                              {.kind = Kind::TerrainObject, .cell = tank},
                              {.kind = Kind::Techno, .cell = tank, .ownerColor = Color::fromRgb(0, 0, 255)},
                              {.kind = Kind::Wall, .cell = wall, .name = "GASAND"}});
  ShroudGrid shroud(cells);
  shroud.revealAround({10, 10}, 0, 2);
  Minimap minimap(cells, iso, colors, &shroud);
  // The box has the map's own 2:1 shape, so the picture fills it without shrinking on either side.
  minimap.setFitSize(600, 300);
  ASSERT_EQ(minimap.width(), 600);
  ASSERT_EQ(minimap.height(), 300);
  const Bitmap& picture = minimap.picture();
  // Samples the picture at the cell's centre, half a cell in from its top corner, because a pixel
  // on an outline could belong to a neighbour.
  auto colourOf = [&](MapPoint cell) {
    const glm::dvec2 p = minimap.fromScreen(iso.tileToScreen(cell.rx + 0.5, cell.ry + 0.5));
    const uint8_t* c = picture.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return Color::fromRgb(c[0], c[1], c[2]);
  };
  EXPECT_EQ(colourOf(ore), Color::fromRgb(173, 170, 132));
  EXPECT_EQ(colourOf(tank), Color::fromRgb(0, 0, 255)) << "the techno above the tree";
  EXPECT_EQ(colourOf(wall), Color::fromRgb(82, 77, 57));
  // The fixture's index for the cell is the red of its radar colour. Halving drops the fraction,
  // so 45 would become 22.
  const int index = *fixture.indexOf(bare);
  EXPECT_EQ(colourOf(bare), Color::fromRgb(index / 2, 0, 0)) << "the ground's radar colour, half bright";
  EXPECT_EQ(colourOf({14, 10}), Color::fromRgb(0, 0, 0)) << "unexplored";
  // The way back: a point at the centre of (12, 10), given in the minimap's pixels, must name that
  // cell again.
  EXPECT_EQ(minimap.cellAt(minimap.fromScreen(iso.tileToScreen(12.5, 10.5))), (MapPoint{12, 10}));
}

TEST(Minimap, TheViewFrameFollowsTheVisibleArea) {
  const TerrainFixture fixture(10, 10);
  const MapCells cells(fixture.map, fixture.tiles.get());
  const IsoCoords iso = IsoCoords::forMap(fixture.map.fullSize);
  const MinimapColors colors(cells, {});
  Minimap minimap(cells, iso, colors, nullptr);
  // A square box does not stretch the map: the width is the limit, and the height follows at half
  // of it.
  minimap.setFitSize(120, 120);
  EXPECT_EQ(minimap.width(), 120);
  EXPECT_EQ(minimap.height(), 60) << "the map's aspect";
  const ScreenRect area = mapRectToScreen(iso, fixture.map.fullSize, fixture.map.localSize);
  // The frame is measured from the corner of the map's local area, so a view starting there sits
  // at 0. Half the area in each direction gives half of 120 by 60.
  const ScreenRect half = minimap.viewFrame({area.x, area.y, area.width / 2, area.height / 2});
  EXPECT_NEAR(half.x, 0, 1e-9);
  EXPECT_NEAR(half.width, 60, 1e-9);
  EXPECT_NEAR(half.height, 30, 1e-9);
  // A view of a single screen pixel still gets a frame of 2 by 1 instead of one scaled down with
  // it.
  const ScreenRect tiny = minimap.viewFrame({area.x, area.y, 1, 1});
  EXPECT_EQ(tiny.width, 2);
  EXPECT_EQ(tiny.height, 1);
}

}  // namespace
}  // namespace veldrun::render
