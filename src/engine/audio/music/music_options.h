// The music options kept between runs: shuffle, repeat, and the theme that
// repeats, stored as "shuffle,repeat,theme" (0/1 flags; the theme only while
// repeat is on).
#pragma once

#include <string>

#include "engine/audio/audio_preferences.h"

namespace veldrun::audio {

struct MusicOptions {
  bool shuffle = false;
  bool repeat = false;
  std::string repeatTheme;

  std::string toPreferenceText() const;
  // Unreadable fields are the defaults.
  static MusicOptions fromPreferenceText(std::string_view text);
  bool operator==(const MusicOptions&) const = default;
};

MusicOptions loadMusicOptions(const AudioPreferences& preferences);
void saveMusicOptions(AudioPreferences& preferences, const MusicOptions& options);

}  // namespace veldrun::audio
