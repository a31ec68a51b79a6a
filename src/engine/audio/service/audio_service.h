// AudioService: the sound service over a mixer that an audio device (or an
// offline render) drives: the specs of the content's sound INI played from
// its audio banks, the announcer, the music of the music folder, and the
// mixer and music options kept in the preferences.
#pragma once

#include <memory>

#include "engine/audio/eva/announcer.h"
#include "engine/audio/eva/eva_specs.h"
#include "engine/audio/music/music_player.h"
#include "engine/audio/music/theme_specs.h"
#include "engine/audio/playback/audio_system.h"
#include "engine/audio/service/audio_content.h"
#include "engine/audio/service/sound_service.h"

namespace veldrun::audio {

class AudioService final : public SoundService {
 public:
  // `preferences` may be null (nothing is stored then).
  AudioService(Mixer& mixer, AudioContent content, AudioPreferences* preferences, uint64_t seed);
  // Stops every sound and saves the mixer and music options.
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  bool isSilent() const override { return false; }
  SoundPlayer& player() override { return system_; }
  const SoundSpecs& specs() const override { return specs_; }
  std::optional<SoundHandle> play(std::string_view soundOrKey, ChannelType channel) override;
  bool say(std::string_view evaLine, double nowMs) override { return announcer_.say(evaLine, nowMs); }
  void setAnnouncerVoice(std::string voiceTag) override { announcer_.setVoice(std::move(voiceTag)); }
  void playMusic(const MusicType& type) override;
  void stopMusic() override;
  MixerSettings mixerSettings() const override { return system_.mixerSettings(); }
  void setMixerSettings(const MixerSettings& settings) override;
  void update(double nowMs) override;

  // The spec a name or sound key stands for; warns when there is none.
  const SoundSpec* resolve(std::string_view soundOrKey) const;
  AudioSystem& system() { return system_; }
  MusicPlayer* music() { return music_.get(); }
  Announcer& announcer() { return announcer_; }

 private:
  AudioContent content_;
  AudioPreferences* preferences_;
  SoundSpecs specs_;
  EvaSpecs evaLines_;
  ThemeSpecs themes_;
  SoundBufferCache buffers_;
  AudioSystem system_;
  Announcer announcer_;
  std::unique_ptr<MusicPlayer> music_;
};

}  // namespace veldrun::audio
