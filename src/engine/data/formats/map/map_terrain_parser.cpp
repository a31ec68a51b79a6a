// [Map], [IsoMapPack5] and the overlay packs.
#include <algorithm>

#include "common/log.h"
#include "engine/data/formats/map/map_errors.h"
#include "engine/data/formats/map/map_fields.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/formats/map/map_grid_layout.h"
#include "engine/data/formats/map/map_pack.h"
#include "engine/data/formats/map/map_section_parsers.h"

namespace veldrun::map_parse {

namespace {

int readUint16(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

}  // namespace

// Sets fullSize, which readTiles and readOverlays build their grids from, so it must run before
// them.
void readMapSection(const IniFile& ini, MapContents& map) {
  const IniSection* section = ini.getSection("Map");
  if (!section) throw MapFileError("[Map] section not found");
  std::string sizeText = section->getString("Size");
  std::optional<MapRect> size = map_fields::parseRect(sizeText);
  // The limits also bound the tile buffers: at 512 × 512 the grid has 1023 · 512 = 523776 places.
  if (!size || size->width < 1 || size->height < 1 || size->width > kMaxMapSide ||
      size->height > kMaxMapSide) {
    throw MapFileError("Invalid map size \"" + sizeText + "\"");
  }
  map.fullSize = *size;
  // A missing or malformed LocalSize is no error; it becomes an all-zero rectangle.
  map.localSize = map_fields::parseRect(section->getString("LocalSize")).value_or(MapRect{});
  std::string theater = section->getString("Theater");
  std::optional<TheaterType> type = parseTheaterType(theater);
  if (!type) throw MapFileError("Unsupported theater type \"" + theater + "\"");
  map.theaterType = *type;
}

void readTiles(const IniFile& ini, MapContents& map) {
  const IniSection* section = ini.getSection("IsoMapPack5");
  if (!section) throw MapFileError("[IsoMapPack5] section not found");
  const int width = map.fullSize.width;
  const int columns = map_grid::columnsFor(width);
  const int rows = map.fullSize.height;
  const size_t places = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // The buffer is sized from the map, not from the pack. A 4 × 3 map has 7 · 3 = 21 places, so its
  // records take 231 bytes.
  std::vector<uint8_t> data = decodePack(*section, PackCodec::Lzo, places * map_grid::kTileRecordSize + 4);

  // Every place starts with its default tile; a record replaces it (a later one wins).
  std::vector<MapTile> tiles;
  tiles.reserve(places);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) tiles.push_back(map_grid::placeTile(x, y, width));
  }
  map.maxTileNum = 0;
  for (size_t record = 0; record < places; ++record) {
    size_t at = record * map_grid::kTileRecordSize;
    MapTile tile;
    tile.rx = readUint16(data, at);
    tile.ry = readUint16(data, at + 2);
    // The tile number is signed, so 0xFFFF reads as -1 and is raised to 0.
    tile.tileNum = std::max(0, static_cast<int>(static_cast<int16_t>(readUint16(data, at + 4))));
    tile.subTile = data[at + 8];
    tile.z = data[at + 9];
    // This inverts placeTile. Zero bytes left by a short pack read as cell (0, 0), whose dy of −W
    // − 1 is negative, so those records are dropped and the default tiles stay.
    tile.dx = tile.rx - tile.ry + width - 1;
    tile.dy = tile.rx + tile.ry - width - 1;
    // The grid has 2W − 1 columns, so dx = 2W − 1 would fall outside it.
    if (tile.dx < 0 || tile.dx >= columns || tile.dy < 0 || tile.dy >= 2 * rows) continue;
    map.maxTileNum = std::max(map.maxTileNum, tile.tileNum);
    // dx and dy are both even or both odd, so halving dy still gives a unique place. With W = 4,
    // cell (3, 4) has dx = 2 and dy = 2, which is row 1 and index 1 · 7 + 2 = 9.
    tiles[static_cast<size_t>(tile.dy / 2) * static_cast<size_t>(columns) + static_cast<size_t>(tile.dx)] =
        tile;
  }
  map.tiles = MapTileGrid(columns, rows, std::move(tiles));
}

void readOverlays(const IniFile& ini, MapContents& map) {
  const IniSection* pack = ini.getSection("OverlayPack");
  const IniSection* dataPack = ini.getSection("OverlayDataPack");
  if (!pack) log::warn(kComponent, "[Overlay] section not found. Skipping.");
  if (!dataPack) log::warn(kComponent, "[OverlayDataPack] section not found. Skipping.");
  // The two packs are parallel arrays read at the same index, so one without the other is not used
  // and the map gets no overlays from here.
  if (!pack || !dataPack) return;
  std::vector<uint8_t> ids = decodePack(*pack, PackCodec::Lcw, map_grid::kOverlayGridSize);
  std::vector<uint8_t> values = decodePack(*dataPack, PackCodec::Lcw, map_grid::kOverlayGridSize);
  const int width = map.fullSize.width;
  map.maxOverlayId = 0;
  for (int y = 0; y < map.fullSize.height; ++y) {
    // Columns run from right to left, which fixes the order of map.overlays within a row.
    for (int x = map_grid::columnsFor(width) - 1; x >= 0; --x) {
      MapTile place = map_grid::placeTile(x, y, width);
      // Large maps reach past the overlay grid: at 512 × 512 the last place has rx = 1023, which
      // would index outside the arrays.
      if (!map_grid::inOverlayGrid(place.rx, place.ry)) continue;
      size_t index = map_grid::overlayIndex(place.rx, place.ry);
      // The id 255 marks a cell without an overlay; 0 is an ordinary id.
      if (ids[index] == 255) continue;
      map.overlays.push_back({ids[index], values[index], place.rx, place.ry});
      map.maxOverlayId = std::max<int>(map.maxOverlayId, ids[index]);
    }
  }
}

}  // namespace veldrun::map_parse
