/*
 * Converts between theater names and TheaterType through one table. Parsing scans it without
 * regard to case and gives nullopt for an unknown name, while naming indexes it directly.
 */
#include "engine/data/formats/map/theater_type.h"

#include <array>

#include "common/text.h"

namespace veldrun {

namespace {

// Rows must stand in the order of the enumerators' numeric values, because theaterTypeName uses
// the value as the row index.
constexpr std::array<std::pair<std::string_view, TheaterType>, 6> kTheaters = {{
    {"Temperate", TheaterType::Temperate},
    {"Urban", TheaterType::Urban},
    {"Snow", TheaterType::Snow},
    {"Lunar", TheaterType::Lunar},
    {"Desert", TheaterType::Desert},
    {"NewUrban", TheaterType::NewUrban},
}};

}  // namespace

std::optional<TheaterType> parseTheaterType(std::string_view name) {
  for (const auto& [text, theater] : kTheaters) {
    if (text::equalsIgnoreCase(text, name)) return theater;
  }
  return std::nullopt;
}

std::string_view theaterTypeName(TheaterType theater) {
  return kTheaters[static_cast<size_t>(theater)].first;
}

}  // namespace veldrun
