/*
 * Holds the constant theater tables, one per supported edition, and searches them by theater type.
 * The tables are built on first use and not changed afterwards, so the references and spans handed
 * out stay valid while the program runs. A failed search is an error in getTheaterSettings but a
 * plain false in supportsTheater.
 */
#include "engine/data/theater/theater_settings.h"

namespace veldrun {

namespace {

struct Palettes {
  const char* iso;
  const char* unit;
  const char* overlay;
  const char* lib;
};

// The initializer is positional and has to follow the field order of TheaterSettings. The palette
// names are all strings, so swapping two of them would still compile.
TheaterSettings make(TheaterType type, const char* ini, std::vector<std::string> mixes, const char* extension,
                     char letter, Palettes palettes) {
  return {type,         ini,           std::move(mixes), extension,   letter,
          palettes.iso, palettes.unit, palettes.overlay, palettes.lib};
}

// These hold only pointers to literals, so they are ready before any code can build a table from
// them.
const Palettes kTemperate{"isotem.pal", "unittem.pal", "temperat.pal", "libtem.pal"};
const Palettes kSnow{"isosno.pal", "unitsno.pal", "snow.pal", "libsno.pal"};
const Palettes kUrban{"isourb.pal", "uniturb.pal", "urban.pal", "liburb.pal"};
const Palettes kNewUrban{"isoubn.pal", "unitubn.pal", "urbann.pal", "libubn.pal"};
const Palettes kDesert{"isodes.pal", "unitdes.pal", "desert.pal", "libdes.pal"};
const Palettes kLunar{"isolun.pal", "unitlun.pal", "lunar.pal", "liblun.pal"};

const std::vector<TheaterSettings>& redAlert2Table() {
  static const std::vector<TheaterSettings> table = {
      make(TheaterType::Temperate, "temperat.ini", {"isotemp.mix", "temperat.mix", "tem.mix"}, ".tem", 'T',
           kTemperate),
      make(TheaterType::Snow, "snow.ini", {"isosnow.mix", "snow.mix", "sno.mix"}, ".sno", 'A', kSnow),
      make(TheaterType::Urban, "urban.ini", {"isourb.mix", "urb.mix", "urban.mix"}, ".urb", 'U', kUrban),
  };
  return table;
}

// Temperate, Snow and Urban keep the extension, letter and palettes of the other table but use
// other INI files and longer archive lists. The order within each list is the mount order.
const std::vector<TheaterSettings>& yurisRevengeTable() {
  static const std::vector<TheaterSettings> table = {
      make(TheaterType::Temperate, "temperatmd.ini",
           {"isotemp.mix", "isotemmd.mix", "temperat.mix", "tem.mix"}, ".tem", 'T', kTemperate),
      make(TheaterType::Snow, "snowmd.ini",
           {"isosnomd.mix", "snowmd.mix", "isosnow.mix", "snow.mix", "sno.mix"}, ".sno", 'A', kSnow),
      make(TheaterType::Urban, "urbanmd.ini", {"isourbmd.mix", "isourb.mix", "urb.mix", "urban.mix"}, ".urb",
           'U', kUrban),
      make(TheaterType::NewUrban, "urbannmd.ini", {"isoubnmd.mix", "isoubn.mix", "ubn.mix", "urbann.mix"},
           ".ubn", 'N', kNewUrban),
      make(TheaterType::Desert, "desertmd.ini", {"isodesmd.mix", "desert.mix", "des.mix", "isodes.mix"},
           ".des", 'D', kDesert),
      make(TheaterType::Lunar, "lunarmd.ini", {"isolunmd.mix", "isolun.mix", "lun.mix", "lunar.mix"}, ".lun",
           'L', kLunar),
  };
  return table;
}

// An edition without a table gives an empty span, so the loop doesn't run and the result is null.
const TheaterSettings* findTheaterSettings(EngineType engine, TheaterType theater) {
  for (const TheaterSettings& settings : theaterTable(engine)) {
    if (settings.type == theater) return &settings;
  }
  return nullptr;
}

}  // namespace

std::span<const TheaterSettings> theaterTable(EngineType engine) {
  switch (engine) {
    case EngineType::RedAlert2:
      return redAlert2Table();
    case EngineType::YurisRevenge:
      return yurisRevengeTable();
    // AutoDetect, TiberianSun and Firestorm end here, and callers take the empty span to mean an
    // unknown edition.
    default:
      return {};
  }
}

const TheaterSettings& getTheaterSettings(EngineType engine, TheaterType theater) {
  // Checked first so that an edition without a table gets its own message instead of "Unsupported
  // theater".
  if (theaterTable(engine).empty())
    throw TheaterError("Unknown engineType \"" + std::string(engineTypeName(engine)) + "\"");
  if (const TheaterSettings* settings = findTheaterSettings(engine, theater)) return *settings;
  throw TheaterError("Unsupported theater \"" + std::string(theaterTypeName(theater)) + "\" for engine \"" +
                     std::string(engineTypeName(engine)) + "\"");
}

bool supportsTheater(EngineType engine, TheaterType theater) {
  return findTheaterSettings(engine, theater) != nullptr;
}

}  // namespace veldrun
