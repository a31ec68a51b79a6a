// The six theaters a map can be set in.
#pragma once

#include <optional>
#include <string_view>

namespace veldrun {

enum class TheaterType { Temperate, Urban, Snow, Lunar, Desert, NewUrban };

// "TEMPERATE", "newurban" and so on, case-insensitively.
std::optional<TheaterType> parseTheaterType(std::string_view name);
// "Temperate", "Urban", "Snow", "Lunar", "Desert", "NewUrban".
std::string_view theaterTypeName(TheaterType theater);

}  // namespace veldrun
