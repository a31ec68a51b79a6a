// The audio settings' store (the mixer, the music options) in the user's
// preferences file.
#pragma once

#include "engine/app/prefs/local_prefs.h"
#include "engine/audio/audio_preferences.h"

namespace veldrun::app {

class LocalAudioPreferences final : public audio::AudioPreferences {
 public:
  explicit LocalAudioPreferences(LocalPrefs& prefs) : prefs_(prefs) {}
  std::optional<std::string> read(std::string_view key) const override { return prefs_.get(key); }
  void write(std::string_view key, std::string value) override { prefs_.set(key, value); }

 private:
  LocalPrefs& prefs_;
};

}  // namespace veldrun::app
