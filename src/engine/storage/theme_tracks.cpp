/*
 * Collects the WAV names a theme archive may hold and maps such a name to its MP3 file name. The
 * theme lists are read first and the archive's own database second, both into one case-insensitive
 * set, so a track known to both appears once.
 */
#include "engine/storage/theme_tracks.h"

#include "common/ordered_map.h"
#include "common/text.h"
#include "engine/data/mix/local_mix_database.h"

namespace veldrun {

std::vector<std::string> themeTrackNames(const MixFile& theme, const std::vector<IniFile>& themeLists) {
  CaseInsensitiveSet names;
  for (const IniFile& list : themeLists) {
    const IniSection* themes = list.getSection("Themes");
    if (!themes) continue;
    for (const auto& [key, value] : themes->entries()) {
      // The value under [Themes], not the key, names the section holding Sound: 1=Intro leads to
      // [Intro].
      const IniSection* section = list.getSection(themes->getString(key));
      if (!section) continue;
      std::string sound(text::trim(section->getString("Sound")));
      if (!sound.empty()) names.insert(sound + ".wav");
    }
  }
  if (std::optional<std::vector<std::string>> listed = readLocalMixDatabase(theme)) {
    for (const std::string& name : *listed) {
      if (name != kLocalMixDatabaseName) names.insert(name);
    }
  }
  return {names.begin(), names.end()};
}

std::string musicFileNameOf(std::string_view wavTrack) {
  // Cuts four characters unchecked, so the name must end in ".wav": "Intro.wav" gives "intro.mp3".
  return text::toLowerAscii(wavTrack.substr(0, wavTrack.size() - 4)) + ".mp3";
}

}  // namespace veldrun
