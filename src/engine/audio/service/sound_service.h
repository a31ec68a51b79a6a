// SoundService: what the program asks of sound (interface clicks, the
// announcer, music, the mixer), whether or not an audio device opened. With
// no device the silent service takes every request and plays nothing, so the
// program goes on the same.
#pragma once

#include <optional>
#include <string_view>

#include "engine/audio/mixer_settings.h"
#include "engine/audio/music/music_player.h"
#include "engine/audio/playback/sound_player.h"
#include "engine/audio/specs/sound_specs.h"

namespace veldrun::audio {

class SoundService {
 public:
  virtual ~SoundService() = default;

  virtual bool isSilent() const = 0;
  // For the sounds of a match (world sounds place their instances through it).
  virtual SoundPlayer& player() = 0;
  virtual const SoundSpecs& specs() const = 0;
  // A spec by name or, failing that, a sound key of [AudioVisual]; a plain play on `channel`.
  virtual std::optional<SoundHandle> play(std::string_view soundOrKey, ChannelType channel) = 0;
  virtual bool say(std::string_view evaLine, double nowMs) = 0;
  virtual void setAnnouncerVoice(std::string voiceTag) = 0;
  virtual void playMusic(const MusicType& type) = 0;
  virtual void stopMusic() = 0;
  virtual MixerSettings mixerSettings() const = 0;
  virtual void setMixerSettings(const MixerSettings& settings) = 0;
  // Once a frame.
  virtual void update(double nowMs) = 0;
};

class SilentSoundService final : public SoundService {
 public:
  // The mixer is still read from and saved to the preferences (may be null).
  explicit SilentSoundService(AudioPreferences* preferences = nullptr);

  bool isSilent() const override { return true; }
  SoundPlayer& player() override { return player_; }
  const SoundSpecs& specs() const override { return specs_; }
  std::optional<SoundHandle> play(std::string_view, ChannelType) override { return std::nullopt; }
  bool say(std::string_view, double) override { return false; }
  void setAnnouncerVoice(std::string) override {}
  void playMusic(const MusicType&) override {}
  void stopMusic() override {}
  MixerSettings mixerSettings() const override { return settings_; }
  void setMixerSettings(const MixerSettings& settings) override;
  void update(double) override {}

 private:
  AudioPreferences* preferences_;
  SilentSoundPlayer player_;
  SoundSpecs specs_;
  MixerSettings settings_;
};

}  // namespace veldrun::audio
