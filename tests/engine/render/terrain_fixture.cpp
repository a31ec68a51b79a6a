/*
 * Builds a small isometric map for render tests out of tile files made in memory, each painted
 * with a single palette index. The constructor first lays out the grid records, since a cell's
 * tile number is its place in that list, then paints a file for each record, and last lets the
 * tile sets load those files by name. The same pass fills indexByCell_, which indexOf and
 * cellOfIndex read to go from cell to index and back.
 */
#include "engine/render/terrain_fixture.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/tmp/ramp_corners.h"

namespace veldrun::render::testing {

namespace {

class MemoryTmps final : public TmpSource {
 public:
  bool has(const std::string& name) override { return files_.contains(name); }
  // Names must match exactly, extension included; an unknown name gives null.
  std::shared_ptr<const TmpFile> get(const std::string& name) override {
    auto found = files_.find(name);
    return found == files_.end() ? nullptr : found->second;
  }
  std::map<std::string, std::shared_ptr<const TmpFile>> files_;
};

// Pads to two digits and keeps longer numbers whole: 7 gives cell07.tem, 120 gives cell120.tem.
std::string tileFile(int tile) {
  return fmt::format("cell{:02}.tem", tile);
}

double crossAt(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// A point is outside only when the three cross products have mixed signs, so the winding does not
// matter; cellTmp relies on this, as its two triangles turn opposite ways. Values within kEdge of
// zero count as neither sign, which keeps points on an edge inside.
bool inTriangle(double px, double py, const std::array<std::array<double, 2>, 3>& t) {
  constexpr double kEdge = 1e-9;
  const double d1 = crossAt(t[0][0], t[0][1], t[1][0], t[1][1], px, py);
  const double d2 = crossAt(t[1][0], t[1][1], t[2][0], t[2][1], px, py);
  const double d3 = crossAt(t[2][0], t[2][1], t[0][0], t[0][1], px, py);
  return !((d1 < -kEdge || d2 < -kEdge || d3 < -kEdge) && (d1 > kEdge || d2 > kEdge || d3 > kEdge));
}

// One 60 × 30 cell filled with `index` over its ramp's shape: the pixels
// inside the flat diamond are its diamond data, those above it its extra image.
TmpFile cellTmp(int index, int ramp) {
  const std::array<int, 4> raise = rampCorners(ramp);  // left, top, right, bottom
  // Corners relative to the diamond's top-left, y down.
  const std::array<double, 2> left{0, 15.0 - 15 * raise[0]}, top{30, -15.0 * raise[1]},
      right{60, 15.0 - 15 * raise[2]}, bottom{30, 30.0 - 15 * raise[3]};
  // A pixel belongs to the shape when any of its corners does, as the
  // format's diamond rows (4, 8, … 60, 56, … pixels) cover their edges.
  auto inside = [&](int x, int y) {
    for (auto [px, py] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
      if (inTriangle(px, py, {top, left, right}) || inTriangle(px, py, {bottom, left, right})) return true;
    }
    return false;
  };
  TmpImage image;
  image.rampType = ramp;
  image.radarLeft = image.radarRight = {static_cast<float>(index) / 255, 0, 0};
  for (int r = 0; r < 30; ++r) {
    // Row 0 has 4 pixels from x 28, row 14 all 60 from x 0, row 15 has 56 from x 2, and row 29
    // comes out empty. The rows are stored back to back, 900 pixels in all.
    const int count = r < 15 ? 4 * (r + 1) : 60 - 4 * (r - 15 + 1);
    const int start = r < 15 ? 30 - 2 * (r + 1) : 2 * (r - 15 + 1);
    for (int c = start; c < start + count; ++c)
      image.tileData.push_back(static_cast<uint8_t>(inside(c, r) ? index : 0));
  }
  // A flat cell has no rise and so no extra image. With a corner raised by 1 the image is 60 × 45,
  // starts 15 pixels above the diamond and covers the diamond's own rows too.
  const int rise = 15 * *std::max_element(raise.begin(), raise.end());
  if (rise > 0) {
    image.hasExtraData = true;
    image.extraX = 0;
    image.extraY = -rise;
    image.extraWidth = 60;
    image.extraHeight = rise + 30;
    for (int y = -rise; y < 30; ++y)
      for (int x = 0; x < 60; ++x) image.extraData.push_back(static_cast<uint8_t>(inside(x, y) ? index : 0));
  }
  TmpFile tmp;
  tmp.width = tmp.height = 1;
  tmp.images.push_back(std::move(image));
  return tmp;
}

}  // namespace

Palette probePalette() {
  std::vector<Color> colors;
  for (int i = 0; i < 256; ++i) colors.push_back(Color::fromRgb(i, 255 - i, 128));
  return Palette::fromColors(std::move(colors));
}

TerrainFixture::TerrainFixture(int width, int height, const std::vector<ShapedCell>& shaped) {
  map.fullSize = {0, 0, width, height};
  map.localSize = {0, 0, width, height};
  const int columns = map_grid::columnsFor(width);
  std::vector<MapTile> records;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < columns; ++x) {
      MapTile tile = map_grid::placeTile(x, y, width);
      tile.tileNum = static_cast<int>(records.size()) + 1;
      for (const ShapedCell& s : shaped) {
        // The height goes on the map record, while the ramp below only shapes the picture. If a
        // cell is listed twice the last entry wins; one off the grid is ignored.
        if (s.cell == MapPoint{tile.rx, tile.ry}) tile.z = s.z;
      }
      records.push_back(tile);
    }
  }
  auto tmps = std::make_unique<MemoryTmps>();
  tmps->files_[tileFile(1)] = std::make_shared<TmpFile>(cellTmp(kClearIndex, 0));
  for (const MapTile& tile : records) {
    int ramp = 0;
    for (const ShapedCell& s : shaped) {
      if (s.cell == MapPoint{tile.rx, tile.ry}) ramp = s.ramp;
    }
    // File numbers start at 1 and tile numbers at 0, hence the shift: the first cell has tile 1
    // and is read from cell02.tem.
    tmps->files_[tileFile(tile.tileNum + 1)] = std::make_shared<TmpFile>(cellTmp(tile.tileNum, ramp));
    indexByCell_[{tile.rx, tile.ry}] = tile.tileNum;
  }
  map.tiles = MapTileGrid(columns, height, records);
  IniFile ini(fmt::format("[General]\n[TileSet0000]\nFileName=cell\nSetName=Cells\nTilesInSet={}\n",
                          records.size() + 1));
  tiles = std::make_unique<TileSets>(std::move(ini));
  tiles->loadTileData(*tmps, ".tem");
  // Moving the pointer leaves the source at the same address, so what the tile sets were given
  // stays valid; tmps_ is declared before tiles and thus outlives it.
  tmps_ = std::move(tmps);
  auto palette = std::make_shared<const Palette>(probePalette());
  theater.isoPalette = theater.unitPalette = theater.overlayPalette = theater.animPalette =
      theater.libPalette = palette;
}

std::optional<int> TerrainFixture::indexOf(MapPoint cell) const {
  auto found = indexByCell_.find({cell.rx, cell.ry});
  if (found == indexByCell_.end()) return std::nullopt;
  return found->second;
}

// Searches all cells, as the map is keyed the other way.
std::optional<MapPoint> TerrainFixture::cellOfIndex(int index) const {
  for (const auto& [cell, i] : indexByCell_) {
    if (i == index) return MapPoint{cell.first, cell.second};
  }
  return std::nullopt;
}

MapCamera TerrainFixture::camera(int viewWidth, int viewHeight) const {
  const IsoCoords iso = IsoCoords::forMap(map.fullSize);
  MapCamera camera(iso, mapRectToScreen(iso, map.fullSize, map.localSize));
  camera.setFreeCamera(true);
  camera.setView(0, 0, viewWidth, viewHeight);
  return camera;
}

}  // namespace veldrun::render::testing
