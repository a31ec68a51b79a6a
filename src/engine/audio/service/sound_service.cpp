#include "engine/audio/service/sound_service.h"

namespace veldrun::audio {

SilentSoundService::SilentSoundService(AudioPreferences* preferences) : preferences_(preferences) {
  if (preferences_) settings_ = loadMixerSettings(*preferences_);
}

void SilentSoundService::setMixerSettings(const MixerSettings& settings) {
  settings_ = settings;
  if (preferences_) saveMixerSettings(*preferences_, settings_);
}

}  // namespace veldrun::audio
