/*
 * Turns theater and edition values into names, and theater names back into values. Parsing
 * compares against the output of theaterTypeName, so both directions share one spelling. The
 * returned views point at string literals and don't expire.
 */
#include "engine/data/theater/theater_type.h"

#include "common/text.h"

namespace veldrun {

// The values are bits, but only single ones and All have names: Temperate and Urban combined (3)
// matches no case and gives "None".
std::string_view theaterTypeName(TheaterType type) {
  switch (type) {
    case TheaterType::None:
      return "None";
    case TheaterType::Temperate:
      return "Temperate";
    case TheaterType::Urban:
      return "Urban";
    case TheaterType::Snow:
      return "Snow";
    case TheaterType::Lunar:
      return "Lunar";
    case TheaterType::Desert:
      return "Desert";
    case TheaterType::NewUrban:
      return "NewUrban";
    case TheaterType::All:
      return "All";
  }
  return "None";
}

// None and All are left out of the candidates, so "All" gives nullopt.
std::optional<TheaterType> parseTheaterType(std::string_view name) {
  for (TheaterType type : {TheaterType::Temperate, TheaterType::Urban, TheaterType::Snow, TheaterType::Lunar,
                           TheaterType::Desert, TheaterType::NewUrban}) {
    if (text::equalsIgnoreCase(theaterTypeName(type), name)) return type;
  }
  return std::nullopt;
}

std::string_view engineTypeName(EngineType type) {
  switch (type) {
    case EngineType::AutoDetect:
      return "AutoDetect";
    case EngineType::TiberianSun:
      return "TiberianSun";
    case EngineType::Firestorm:
      return "Firestorm";
    case EngineType::RedAlert2:
      return "RedAlert2";
    case EngineType::YurisRevenge:
      return "YurisRevenge";
  }
  return "AutoDetect";
}

}  // namespace veldrun
