/*
 * Holds the level of each channel and turns the whole set into one JSON text and back. Reading
 * starts from the defaults and overwrites a channel only when its entry is valid as a whole, so
 * loading yields usable settings whatever the text holds.
 */
#include "engine/audio/mixer_settings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "common/log.h"

namespace veldrun::audio {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by channelIndex, so the order must follow the channel indices; a channel left without a
// value here would start at 0.
constexpr std::array<double, kChannelCount> kDefaultVolumes = {0.4, 0.5, 0.3, 0.5, 0.7, 0.3, 0.2};

}  // namespace

MixerSettings::MixerSettings() {
  for (ChannelType channel : kAllChannels)
    levels_[channelIndex(channel)].volume = kDefaultVolumes[channelIndex(channel)];
}

void MixerSettings::setVolume(ChannelType channel, double volume) {
  // The finite test comes first because clamp would let a NaN through.
  if (std::isfinite(volume)) levels_[channelIndex(channel)].volume = std::clamp(volume, 0.0, 1.0);
}

std::string MixerSettings::toPreferenceText() const {
  Json out = Json::object();
  // The volume is written for muted channels too, so unmuting after a restart brings the old level
  // back.
  for (ChannelType channel : kAllChannels)
    out[std::string(channelName(channel))] = {{"volume", volume(channel)}, {"muted", muted(channel)}};
  return out.dump();
}

MixerSettings MixerSettings::fromPreferenceText(const std::string& text, bool* allRead) {
  MixerSettings settings;
  bool complete = true;
  // With exceptions off, bad JSON gives a discarded value that is not an object, so every channel
  // below falls back to its default.
  const Json stored = Json::parse(text, nullptr, false);
  for (ChannelType channel : kAllChannels) {
    const std::string name(channelName(channel));
    // Looking up a missing key in a const object is undefined, hence the contains test before it.
    const Json* entry = stored.is_object() && stored.contains(name) ? &stored[name] : nullptr;
    // Types are tested before get, which throws on a mismatch. Volume and flag stand or fall
    // together, and a volume out of range is refused, not clamped: 1.2 for Ui leaves 0.5.
    const bool readable = entry && entry->is_object() && entry->contains("volume") &&
                          (*entry)["volume"].is_number() && entry->contains("muted") &&
                          (*entry)["muted"].is_boolean() && (*entry)["volume"].get<double>() >= 0 &&
                          (*entry)["volume"].get<double>() <= 1;
    if (!readable) {
      complete = false;
      continue;
    }
    settings.setVolume(channel, (*entry)["volume"].get<double>());
    settings.setMuted(channel, (*entry)["muted"].get<bool>());
  }
  if (allRead) *allRead = complete;
  return settings;
}

MixerSettings loadMixerSettings(const AudioPreferences& preferences) {
  const std::optional<std::string> stored = preferences.read(kMixerPreferenceKey);
  // Nothing stored yet is not an error, so the defaults are returned without a warning.
  if (!stored) return MixerSettings();
  bool allRead = false;
  MixerSettings settings = MixerSettings::fromPreferenceText(*stored, &allRead);
  if (!allRead) log::warn("Audio", "Failed to read mixer values from local storage");
  return settings;
}

void saveMixerSettings(AudioPreferences& preferences, const MixerSettings& settings) {
  preferences.write(kMixerPreferenceKey, settings.toPreferenceText());
}

}  // namespace veldrun::audio
