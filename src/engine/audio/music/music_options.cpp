/*
 * Converts the music options to a short comma-separated text and back, and passes that text
 * through the preference store. With nothing stored, loading gives the defaults.
 */
#include "engine/audio/music/music_options.h"

#include "common/text.h"

namespace veldrun::audio {

std::string MusicOptions::toPreferenceText() const {
  // With repeat off the third field stays empty, as in "1,0,"; with it on, "0,1,INTRO".
  return std::string(shuffle ? "1" : "0") + "," + (repeat ? "1" : "0") + "," + (repeat ? repeatTheme : "");
}

MusicOptions MusicOptions::fromPreferenceText(std::string_view text) {
  MusicOptions options;
  const std::vector<std::string_view> fields = text::split(text, ',');
  // Only "1" after trimming switches a flag on; missing trailing fields keep their defaults.
  if (!fields.empty()) options.shuffle = text::trim(fields[0]) == "1";
  if (fields.size() > 1) options.repeat = text::trim(fields[1]) == "1";
  // Needs repeat to be read first: "1,0,INTRO" drops the theme.
  if (fields.size() > 2 && options.repeat) options.repeatTheme = std::string(text::trim(fields[2]));
  return options;
}

MusicOptions loadMusicOptions(const AudioPreferences& preferences) {
  const std::optional<std::string> stored = preferences.read(kMusicOptionsPreferenceKey);
  return stored ? MusicOptions::fromPreferenceText(*stored) : MusicOptions();
}

void saveMusicOptions(AudioPreferences& preferences, const MusicOptions& options) {
  preferences.write(kMusicOptionsPreferenceKey, options.toPreferenceText());
}

}  // namespace veldrun::audio
