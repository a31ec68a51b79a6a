/*
 * Builds the renderer's cell list from the map's tiles, choosing a picture for each, and a dense
 * grid that finds a cell by (rx, ry). All the work happens in the constructor: sort, choose
 * pictures, log what was substituted, then index. The grid stores positions in the cell list, so
 * that list must not be reordered afterwards.
 */
#include "engine/render/map/map_cells.h"

#include <algorithm>
#include <set>
#include <string>

#include "common/log.h"

namespace veldrun::render {

namespace {

// The base file's picture of a tile's sub-tile, or none.
std::optional<TileSets::TileImage> baseImage(const TileSets& tiles, int tileNum, int subTile) {
  // A tile number or sub-tile the theater cannot supply is an expected case here, so the exception
  // becomes an empty result.
  try {
    return tiles.getTileImage(tileNum, subTile, pickFirst);
  } catch (const TileSetError&) {
    return std::nullopt;
  }
}

}  // namespace

MapCells::MapCells(const MapContents& map, const TileSets* tiles, const TileSets* fallback)
    : fullSize_(map.fullSize), localSize_(map.localSize), drawnFrom_(tiles ? tiles : fallback) {
  // Back to front: by screen row, then left to right (the grid's rows hold two screen rows each).
  std::vector<MapTile> records = map.tiles.all();
  std::stable_sort(records.begin(), records.end(), [](const MapTile& a, const MapTile& b) {
    return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
  });
  cells_.reserve(records.size());
  // Tile 0, sub-tile 0 is the clear ground, looked up once for all substitutions. It may itself be
  // missing, and substituted cells then keep a null picture and ramp type 0.
  std::optional<TileSets::TileImage> clear = drawnFrom_ ? baseImage(*drawnFrom_, 0, 0) : std::nullopt;
  std::set<int> substituted;
  // Many cells share a file, so this set makes files_ hold each one once.
  std::set<const TmpFile*> kept;
  for (const MapTile& record : records) {
    MapCell cell{.tile = record, .drawnTileNum = record.tileNum, .drawnSubTile = record.subTile};
    std::optional<TileSets::TileImage> image =
        tiles ? baseImage(*tiles, record.tileNum, record.subTile) : std::nullopt;
    // Also taken for each cell when `tiles` is null, with the clear picture then coming from the
    // fallback.
    if (!image) {
      cell.substituted = true;
      cell.drawnTileNum = cell.drawnSubTile = 0;
      image = clear;
      substituted.insert(record.tileNum);
    }
    if (image) {
      // A raw pointer into the file's data, valid as long as files_ holds that file.
      cell.image = image->image;
      cell.rampType = image->image->rampType;
      if (kept.insert(image->file.get()).second) files_.push_back(image->file);
    }
    maxHeight_ = std::max(maxHeight_, record.z);
    cells_.push_back(cell);
  }
  substitutedTiles_.assign(substituted.begin(), substituted.end());
  if (tiles && !substitutedTiles_.empty()) {
    // One line for all of them: a map of another content can lack hundreds.
    constexpr size_t kNamed = 12;
    // The numbers come from an ordered set, so the lowest are named: with 13 missing, the first 12
    // appear, followed by an ellipsis.
    std::string names;
    for (size_t i = 0; i < std::min(kNamed, substitutedTiles_.size()); ++i)
      names += (i ? ", " : "") + std::to_string(substitutedTiles_[i]);
    if (substitutedTiles_.size() > kNamed) names += ", ...";
    log::warn("MapTileLayer", "{} tile number{} not in the theater ({}); drawn as clear ground",
              substitutedTiles_.size(), substitutedTiles_.size() == 1 ? " is" : "s are", names);
  }
  if (!tiles && !cells_.empty())
    log::warn("MapTileLayer", "The map's theater is not loaded; drawn as clear ground");

  // The spans stay 0 for a map without cells, which makes at() return null for any position.
  if (cells_.empty()) return;
  auto [minX, maxX] = std::minmax_element(
      cells_.begin(), cells_.end(), [](const MapCell& a, const MapCell& b) { return a.tile.rx < b.tile.rx; });
  auto [minY, maxY] = std::minmax_element(
      cells_.begin(), cells_.end(), [](const MapCell& a, const MapCell& b) { return a.tile.ry < b.tile.ry; });
  minRx_ = minX->tile.rx;
  minRy_ = minY->tile.ry;
  spanX_ = maxX->tile.rx - minRx_ + 1;
  spanY_ = maxY->tile.ry - minRy_ + 1;
  index_.assign(static_cast<size_t>(spanX_) * spanY_, 0);
  for (size_t i = 0; i < cells_.size(); ++i) {
    const MapTile& t = cells_[i].tile;
    // With minRx_ 10, minRy_ 20 and spanX_ 5, cell (12, 21) lands in slot 1 * 5 + 2 = 7. Storing i
    // + 1 keeps 0 free for gaps. If two records share a position, the later one in drawing order
    // is found.
    index_[static_cast<size_t>(t.ry - minRy_) * spanX_ + (t.rx - minRx_)] = static_cast<uint32_t>(i + 1);
  }
}

const MapCell* MapCells::at(int rx, int ry) const {
  const int x = rx - minRx_, y = ry - minRy_;
  // The bounds check must come before the lookup, as a column outside the span would otherwise
  // land in a neighbouring row.
  if (x < 0 || y < 0 || x >= spanX_ || y >= spanY_) return nullptr;
  const uint32_t slot = index_[static_cast<size_t>(y) * spanX_ + x];
  return slot ? &cells_[slot - 1] : nullptr;
}

}  // namespace veldrun::render
