// The temperate theater of the demo: the painted tile sets with their global
// tile numbers (what maps store), their TMP files and the theater INI that
// lists them, plus the INI files of the edition's other theaters, which the
// demo does not furnish.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "demo/archives/content_file.h"
#include "demo/art/tile_painter.h"

namespace veldrun::demo {

// The set names, in theater-INI order (paintTemperateTileSets gives them so).
inline constexpr std::string_view kClearSet = "Clear";
inline constexpr std::string_view kRampSet = "Ramps";
inline constexpr std::string_view kCliffSet = "Cliffs";
inline constexpr std::string_view kWaterSet = "Water";
inline constexpr std::string_view kShoreSet = "Shore Pieces";
inline constexpr std::string_view kRoadSet = "Dirt Roads";
inline constexpr std::string_view kOreFieldSet = "Ore Field Ground";

class TileCatalog {
 public:
  explicit TileCatalog(std::vector<TileSetArt> sets);

  const std::vector<TileSetArt>& sets() const { return sets_; }
  // The global tile number of tile `index` (0-based) of a set; throws
  // std::logic_error for an unknown set or index.
  int tileNumber(std::string_view setName, int index = 0) const;
  int tileCount() const { return static_cast<int>(tiles_.size()); }
  // The first cell of the tile's `variant`-th file (wrapping around its files).
  const TileCellArt& cell(int tileNumber, int variant = 0) const;
  int variantCount(int tileNumber) const;

 private:
  std::vector<TileSetArt> sets_;
  std::vector<const TileArt*> tiles_;  // by tile number
};

// Tile t of a set is the stem, t in two digits, a letter for the variants
// after the first, and the theater extension: "clear01.tem", "clear01a.tem".
std::string tileFileName(const TileSetArt& set, int tile, int variant);

// Every TMP file, for isotemp.mix.
ContentFiles tileFiles(const TileCatalog& catalog);
// temperat.ini: [General] with the set numbers the engine looks up, then one
// TileSet section per set.
std::string temperateTheaterIni(const TileCatalog& catalog);
// snow.ini and urban.ini: the content hash reads every theater INI of the
// edition, so they exist, with no tile sets.
ContentFiles unfurnishedTheaterInis();

}  // namespace veldrun::demo
