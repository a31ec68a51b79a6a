// The mixer and the music options kept in the preferences file: what one run
// stores, the next reads; an unreadable stored mixer gives the defaults.
#include <gtest/gtest.h>

#include "common/log.h"
#include "engine/app/prefs/audio_prefs.h"
#include "engine/audio/mixer_settings.h"
#include "engine/audio/music/music_options.h"
#include "engine/audio/service/sound_service.h"
#include "support/test_paths.h"

namespace veldrun::app {
namespace {

TEST(AudioPrefs, TheNextStartReadsWhatThisOneStored) {
  testing::TempDir dir;
  const std::filesystem::path file = dir / kPreferencesFile;
  audio::MixerSettings mixer;
  mixer.setVolume(audio::ChannelType::Music, 0.8);
  mixer.setMuted(audio::ChannelType::Effect, true);
  {
    LocalPrefs prefs(file);
    LocalAudioPreferences store(prefs);
    audio::SilentSoundService sound(&store);  // no device: the settings are still kept
    sound.setMixerSettings(mixer);
    audio::saveMusicOptions(store, {.shuffle = true, .repeat = true, .repeatTheme = "VELDBATL"});
  }
  LocalPrefs again(file);
  LocalAudioPreferences store(again);
  EXPECT_EQ(audio::loadMixerSettings(store), mixer);
  EXPECT_EQ(audio::SilentSoundService(&store).mixerSettings(), mixer);
  EXPECT_EQ(audio::loadMusicOptions(store), (audio::MusicOptions{true, true, "VELDBATL"}));
  EXPECT_EQ(again.get(audio::kMusicOptionsPreferenceKey), "1,1,VELDBATL");

  again.set(audio::kMixerPreferenceKey, "{broken");
  LogCapture log;
  EXPECT_EQ(audio::loadMixerSettings(store), audio::MixerSettings());
  EXPECT_TRUE(log.contains("Failed to read mixer values from local storage"));
}

}  // namespace
}  // namespace veldrun::app
