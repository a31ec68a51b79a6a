/*
 * Numbers the painted tiles and writes them out as TMP files and a theater INI. A tile's global
 * number is its position when all sets are laid end to end, so the order of the sets fixes the
 * numbers, the TileSet sections and the values in [General] alike. Reordering sets, or adding
 * tiles anywhere but at the very end, changes the numbers of the tiles that follow.
 */
#include "demo/theater/tile_catalog.h"

#include <fmt/format.h>

#include <stdexcept>

#include "demo/archives/archive_layout.h"
#include "demo/art/art_files.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::demo {

namespace {

// The [General] keys that name our sets (the values are set positions).
struct GeneralKey {
  std::string_view key;
  std::string_view set;
};
// The road and ore field sets have no key here, so they appear only as TileSet sections.
constexpr GeneralKey kGeneralKeys[] = {
    {"ClearTile", kClearSet}, {"RampBase", kRampSet},     {"CliffSet", kCliffSet},
    {"WaterSet", kWaterSet},  {"ShorePieces", kShoreSet},
};

}  // namespace

// tiles_ holds pointers into sets_, not copies, so sets_ must stay as it is once this has run.
TileCatalog::TileCatalog(std::vector<TileSetArt> sets) : sets_(std::move(sets)) {
  for (const TileSetArt& set : sets_) {
    for (const TileArt& tile : set.tiles) tiles_.push_back(&tile);
  }
}

// Adds up the sizes of the sets before the named one: after a first set of 3 tiles, index 2 of the
// second set is tile 5.
int TileCatalog::tileNumber(std::string_view setName, int index) const {
  int first = 0;
  for (const TileSetArt& set : sets_) {
    if (set.setName == setName) {
      if (index < 0 || index >= static_cast<int>(set.tiles.size()))
        throw std::logic_error(fmt::format("Tile {} of set {} does not exist", index, setName));
      return first + index;
    }
    first += static_cast<int>(set.tiles.size());
  }
  throw std::logic_error(fmt::format("No tile set {}", setName));
}

const TileCellArt& TileCatalog::cell(int tileNumber, int variant) const {
  // A negative number becomes a huge size_t, so at() throws std::out_of_range for it as well.
  const TileArt& tile = *tiles_.at(static_cast<size_t>(tileNumber));
  // Variant 4 of a tile with 3 files picks file 1. Each tile needs at least one file, and each
  // file a first cell.
  const TileTemplateArt& file = tile.files[static_cast<size_t>(variant) % tile.files.size()];
  return *file.cells.front();
}

int TileCatalog::variantCount(int tileNumber) const {
  return static_cast<int>(tiles_.at(static_cast<size_t>(tileNumber))->files.size());
}

std::string tileFileName(const TileSetArt& set, int tile, int variant) {
  std::string name = fmt::format("{}{:02}", set.fileStem, tile + 1);
  // Variant 0 has no letter, 1 is "a" and 2 is "b", so the letters last up to variant 26.
  if (variant > 0) name += static_cast<char>('a' + variant - 1);
  return name + ".tem";
}

ContentFiles tileFiles(const TileCatalog& catalog) {
  ContentFiles files;
  for (const TileSetArt& set : catalog.sets()) {
    for (size_t t = 0; t < set.tiles.size(); ++t) {
      const std::vector<TileTemplateArt>& variants = set.tiles[t].files;
      for (size_t v = 0; v < variants.size(); ++v) {
        files.push_back({std::string(kIsoTempMix),
                         tileFileName(set, static_cast<int>(t), static_cast<int>(v)),
                         tmpFileBytes(variants[v])});
      }
    }
  }
  return files;
}

std::string temperateTheaterIni(const TileCatalog& catalog) {
  IniFile ini;
  IniSection& general = ini.getOrCreateSection("General");
  for (const GeneralKey& key : kGeneralKeys) {
    for (size_t n = 0; n < catalog.sets().size(); ++n) {
      // The value is the set's position, the same number its TileSet section carries. A key whose
      // set is not in the catalog is not written.
      if (catalog.sets()[n].setName == key.set) general.set(std::string(key.key), std::to_string(n));
    }
  }
  for (size_t n = 0; n < catalog.sets().size(); ++n) {
    const TileSetArt& set = catalog.sets()[n];
    IniSection& section = ini.getOrCreateSection(fmt::format("TileSet{:04}", n));
    section.set("SetName", set.setName);
    section.set("FileName", set.fileStem);
    section.set("TilesInSet", std::to_string(set.tiles.size()));
  }
  return ini.toString();
}

ContentFiles unfurnishedTheaterInis() {
  IniFile ini;
  ini.getOrCreateSection("General");
  return {textFile(std::string(kLocalMix), "snow.ini", ini.toString()),
          textFile(std::string(kLocalMix), "urban.ini", ini.toString())};
}

}  // namespace veldrun::demo
