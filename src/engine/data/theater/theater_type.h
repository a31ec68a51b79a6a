// Theaters (the climate sets of a map's ground art) and the game editions
// whose theater tables the engine knows.
#pragma once

#include <optional>
#include <string_view>

namespace veldrun {

enum class TheaterType {
  None = 0,
  Temperate = 1,
  Urban = 2,
  Snow = 4,
  Lunar = 8,
  Desert = 16,
  NewUrban = 32,
  All = 63
};

enum class EngineType { AutoDetect = 0, TiberianSun = 1, Firestorm = 2, RedAlert2 = 3, YurisRevenge = 4 };

// "Temperate", "Urban", "Snow", "Lunar", "Desert", "NewUrban" (and "None", "All").
std::string_view theaterTypeName(TheaterType type);
// One of the six theaters by name ("TEMPERATE", "newurban"…), case-insensitively.
std::optional<TheaterType> parseTheaterType(std::string_view name);
std::string_view engineTypeName(EngineType type);

}  // namespace veldrun
