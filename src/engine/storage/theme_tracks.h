// The music tracks a theme archive holds. A MIX stores only ids, so the names
// come from the game's own theme list (theme.ini / thememd.ini: each theme's
// "Sound" file) and from the archive's local mix database.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/mix/mix_file.h"

namespace veldrun {

// "<Sound>.wav" of every theme listed under [Themes], then the database's
// names, without repeats.
std::vector<std::string> themeTrackNames(const MixFile& theme, const std::vector<IniFile>& themeLists);

// The music folder's file for a ".wav" track: its stem, lower-cased, + ".mp3".
std::string musicFileNameOf(std::string_view wavTrack);

}  // namespace veldrun
