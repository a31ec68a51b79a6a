// The fixed settings of each theater per edition: its INI, the archives to
// mount, the tile extension, the new-theater letter and its palettes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/data/theater/theater_type.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(TheaterError, Error, "Theater error");

struct TheaterSettings {
  TheaterType type = TheaterType::None;
  std::string theaterIni;
  std::vector<std::string> mixes;  // mounted in this order
  std::string extension;           // with the dot, e.g. ".tem"
  char newTheaterChar = 'T';
  std::string isoPaletteName;
  std::string unitPaletteName;
  std::string overlayPaletteName;
  std::string libPaletteName;
};

// Throws TheaterError: "Unknown engineType "…"" for an edition without a
// table, "Unsupported theater "…" for engine "…"" for a theater not in it.
const TheaterSettings& getTheaterSettings(EngineType engine, TheaterType theater);
bool supportsTheater(EngineType engine, TheaterType theater);
std::span<const TheaterSettings> theaterTable(EngineType engine);

}  // namespace veldrun
