// Player colours: the rules' [Colors] table (hue, saturation, value per
// entry) and the fixed order of the eight multiplayer colours.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.h"
#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/formats/palette/color.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(PlayerColorError, Error, "Player colour error");

inline constexpr std::array<std::string_view, 8> kMultiplayerColorNames = {
    "Gold", "DarkRed", "DarkBlue", "DarkGreen", "Orange", "DarkSky", "Purple", "Magenta"};

// Every entry of [Colors] as fromHsv of its three numbers; entries that are
// not three integers 0..255 are skipped with a warning. Throws
// PlayerColorError "Missing [Colors] section".
CaseInsensitiveMap<Color> readRulesColors(const IniFile& rules);

// Name → colour in multiplayer slot order; throws PlayerColorError when a
// name is not in the table.
std::vector<std::pair<std::string, Color>> getMultiplayerColors(const CaseInsensitiveMap<Color>& colors);

}  // namespace veldrun
