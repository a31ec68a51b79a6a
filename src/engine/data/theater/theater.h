// Theater: a loaded theater's settings, its five shared palettes, its tile
// sets, and the lookup of the palette an object names (`PaletteType`).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/palette/palette_type.h"
#include "engine/data/theater/theater_settings.h"
#include "engine/data/theater/tile_sets.h"

namespace veldrun {

// Palettes by file name, loaded once and shared; null when missing.
using PaletteLookup = std::function<std::shared_ptr<const Palette>(const std::string& name)>;

// The file names tried for a custom palette name in a theater with this
// extension (".tem"): {"lib"} for the lib palette, none for a blank name.
std::vector<std::string> customPaletteCandidates(std::string_view name, std::string_view extension);

struct Theater {
  TheaterType type = TheaterType::None;
  TheaterSettings settings;
  std::shared_ptr<const Palette> isoPalette;
  std::shared_ptr<const Palette> overlayPalette;
  std::shared_ptr<const Palette> unitPalette;
  std::shared_ptr<const Palette> animPalette;
  std::shared_ptr<const Palette> libPalette;
  std::unique_ptr<TileSets> tileSets;
  PaletteLookup palettes;

  // Throws TheaterError: "Custom palette name required for
  // PaletteType.Custom", "Custom palette "…" not found".
  std::shared_ptr<const Palette> getPalette(PaletteType type,
                                            std::optional<std::string_view> customName = {}) const;
};

}  // namespace veldrun
