// The mixer's settings: defaults, the stored form, and stored values that
// cannot be read.
#include <gtest/gtest.h>

#include <map>

#include "common/log.h"
#include "engine/audio/mixer_settings.h"
#include "engine/audio/music/music_options.h"

namespace veldrun::audio {
namespace {

// Keeps preferences in a map, so that the tests can store settings, plant broken text and look at
// what was written. Mixer settings go out through saveMixerSettings and back through
// loadMixerSettings, which falls back to the default for each channel it can't read and logs a
// warning. Music options take the same path as a short line of comma-separated text. A key that
// was never written reads as nullopt, which loads as the defaults.
class MemoryPreferences final : public AudioPreferences {
 public:
  std::optional<std::string> read(std::string_view key) const override {
    auto found = values.find(std::string(key));
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  void write(std::string_view key, std::string value) override {
    values[std::string(key)] = std::move(value);
  }
  std::map<std::string, std::string> values;
};

TEST(MixerSettings, StartsAtTheDefaults) {
  const std::pair<ChannelType, double> defaults[] = {
      {ChannelType::Master, 0.4},  {ChannelType::CreditTicks, 0.2}, {ChannelType::Music, 0.3},
      {ChannelType::Ambient, 0.3}, {ChannelType::Effect, 0.5},      {ChannelType::Voice, 0.7},
      {ChannelType::Ui, 0.5},
  };
  const MixerSettings settings;
  for (const auto& [channel, volume] : defaults) {
    EXPECT_DOUBLE_EQ(settings.volume(channel), volume) << channelName(channel);
    EXPECT_FALSE(settings.muted(channel));
  }
}

TEST(MixerSettings, KeepsVolumesAndMutesThroughThePreferences) {
  MemoryPreferences preferences;
  MixerSettings settings;
  settings.setVolume(ChannelType::Music, 0.9);
  settings.setMuted(ChannelType::Voice, true);
  settings.setVolume(ChannelType::Effect, 3);                                     // clamped
  settings.setVolume(ChannelType::Ui, std::numeric_limits<double>::quiet_NaN());  // ignored
  saveMixerSettings(preferences, settings);
  const MixerSettings loaded = loadMixerSettings(preferences);
  EXPECT_EQ(loaded, settings);
  // Setting a volume of 3 stored 1, the top of the range.
  EXPECT_DOUBLE_EQ(loaded.volume(ChannelType::Effect), 1);
  EXPECT_DOUBLE_EQ(loaded.volume(ChannelType::Ui), 0.5);
  // gain() is what reaches the mixer: 0 while the channel is muted, its volume otherwise.
  EXPECT_EQ(loaded.gain(ChannelType::Voice), 0) << "muted";
  EXPECT_DOUBLE_EQ(loaded.gain(ChannelType::Music), 0.9);
  EXPECT_EQ(loadMixerSettings(MemoryPreferences()), MixerSettings())
      << "nothing stored: the defaults, quietly";
}

TEST(MixerSettings, ReplacesUnreadableValuesByTheDefaults) {
  // In turn: no JSON at all, a volume out of range, one bad channel beside a good one, and valid
  // JSON that is not an object.
  const char* stored[] = {
      "not json",
      R"({"Master": {"volume": 2, "muted": false}})",
      R"({"Master": {"volume": "loud", "muted": false}, "Music": {"volume": 0.9, "muted": true}})",
      "[1, 2, 3]",
  };
  for (const char* text : stored) {
    MemoryPreferences preferences;
    preferences.write(kMixerPreferenceKey, text);
    // A new capture for each case, so a warning from one text can't satisfy the check of the next.
    LogCapture log;
    const MixerSettings loaded = loadMixerSettings(preferences);
    EXPECT_TRUE(log.contains("Failed to read mixer values from local storage")) << text;
    // A stored volume of 2 is not clamped to 1 as setVolume would do; it counts as unreadable and
    // gives way to the default.
    EXPECT_DOUBLE_EQ(loaded.volume(ChannelType::Master), 0.4) << text;
  }
  MemoryPreferences partial;
  partial.write(kMixerPreferenceKey, stored[2]);
  const MixerSettings loaded = loadMixerSettings(partial);
  EXPECT_DOUBLE_EQ(loaded.volume(ChannelType::Music), 0.9) << "readable values are kept";
  EXPECT_TRUE(loaded.muted(ChannelType::Music));
}

TEST(MusicOptions, AreThreeCommaSeparatedFields) {
  struct Case {
    const char* text;
    MusicOptions options;
    const char* written;
  };
  // The fields are shuffle, repeat and the repeated theme. A flag is on for "1" alone, so "yes"
  // and "2" are off, and fields left out are off or empty.
  const Case cases[] = {
      {"1,1,VELDBATL", {true, true, "VELDBATL"}, "1,1,VELDBATL"},
      {"0,0,VELDBATL", {false, false, ""}, "0,0,"},  // the theme counts only while repeat is on
      {"1", {true, false, ""}, "1,0,"},
      {"", {false, false, ""}, "0,0,"},
      {"yes,2,x", {false, false, ""}, "0,0,"},
  };
  for (const Case& c : cases) {
    const MusicOptions options = MusicOptions::fromPreferenceText(c.text);
    EXPECT_EQ(options, c.options) << c.text;
    // Writing brings the text to its full form: "1" comes back as "1,0," with both commas in
    // place.
    EXPECT_EQ(options.toPreferenceText(), c.written) << c.text;
  }
  MemoryPreferences preferences;
  saveMusicOptions(preferences, {true, true, "INTRO"});
  EXPECT_EQ(preferences.values.at(std::string(kMusicOptionsPreferenceKey)), "1,1,INTRO");
  EXPECT_EQ(loadMusicOptions(preferences), (MusicOptions{true, true, "INTRO"}));
}

}  // namespace
}  // namespace veldrun::audio
