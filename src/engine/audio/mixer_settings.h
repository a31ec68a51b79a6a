// The mixer's settings: a volume (0..1) and a muted flag per channel, with
// the program's defaults, stored as one preference value.
#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_preferences.h"
#include "engine/audio/channels.h"

namespace veldrun::audio {

struct ChannelLevel {
  double volume = 1;
  bool muted = false;
  bool operator==(const ChannelLevel&) const = default;
};

class MixerSettings {
 public:
  // Master 0.4, Ui 0.5, Ambient 0.3, Effect 0.5, Voice 0.7, Music 0.3, CreditTicks 0.2; none muted.
  MixerSettings();

  double volume(ChannelType channel) const { return levels_[channelIndex(channel)].volume; }
  bool muted(ChannelType channel) const { return levels_[channelIndex(channel)].muted; }
  // Clamped to 0..1; a non-finite volume leaves the channel as it was.
  void setVolume(ChannelType channel, double volume);
  void setMuted(ChannelType channel, bool muted) { levels_[channelIndex(channel)].muted = muted; }
  // What the channel's gain stage applies: 0 when muted, else its volume.
  double gain(ChannelType channel) const { return muted(channel) ? 0 : volume(channel); }

  // The stored form: a JSON object of {"volume", "muted"} per channel name.
  std::string toPreferenceText() const;
  // Every value that cannot be read (bad JSON, a missing channel, a volume
  // that is no number in 0..1) is the default; `allRead` tells whether any was.
  static MixerSettings fromPreferenceText(const std::string& text, bool* allRead = nullptr);

  bool operator==(const MixerSettings&) const = default;

 private:
  std::array<ChannelLevel, kChannelCount> levels_;
};

// The stored mixer, or the defaults for what is missing or unreadable (with
// "Failed to read mixer values from local storage" when something was unreadable).
MixerSettings loadMixerSettings(const AudioPreferences& preferences);
void saveMixerSettings(AudioPreferences& preferences, const MixerSettings& settings);

}  // namespace veldrun::audio
