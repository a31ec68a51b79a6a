// The music player over a small theme INI and a music folder in memory:
// playlists, repeat, named themes, missing files, and the end of a theme.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/log.h"
#include "engine/audio/music/memory_folder.h"
#include "engine/audio/music/music_player.h"
#include "engine/audio/offline/offline_render.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/storage/theme_converter.h"

namespace veldrun::audio {
namespace {

// A quarter of a second of a tone, as the importer stores themes.
std::vector<uint8_t> toneMp3(double hz) {
  // The division drops the fraction, giving 5512 samples, just under a quarter of a second.
  std::vector<int16_t> samples(22050 / 4);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * hz * i / 22050));
  return convertWavToMp3(buildPcmWav(samples, 1, 22050));
}

// Each theme stands for a case: LOST has a section but no file in the folder, GONE has no section,
// and INTRO and SCORE share one file but differ in Repeat. Normal=no keeps those two out of the
// playlist, while LOST and TWO, which don't mention it, belong to it.
const IniFile kThemes(
    "[Themes]\n0=ONE\n1=LOST\n2=TWO\n3=INTRO\n4=SCORE\n5=GONE\n"
    "[ONE]\nName=THEME:One\nSound=One\nNormal=yes\n"
    "[LOST]\nSound=lost\n"
    "[TWO]\nSound=two\n"
    "[INTRO]\nSound=intro\nNormal=no\nRepeat=yes\n"
    "[SCORE]\nSound=intro\nNormal=no\n");

// The tones are encoded once for the whole suite, as no test changes them. The mixer and the theme
// specs are made anew for each test, so nothing still sounding carries over.
class MusicPlayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_shared<testing::MemoryFolder>();
    folder_->files["one.mp3"] = toneMp3(440);
    folder_->files["two.mp3"] = toneMp3(660);
    folder_->files["intro.mp3"] = toneMp3(880);
  }
  static void TearDownTestSuite() { folder_.reset(); }

  // The themes heard, in order, over `seconds`; the output's level into `level`.
  std::vector<std::string> listen(MusicPlayer& player, double seconds, LevelStats* level = nullptr,
                                  double lastSecondsLevelOnly = 0) {
    std::vector<std::string> heard;
    LevelMeter meter;
    const uint64_t total = static_cast<uint64_t>(seconds * mixer_.sampleRate());
    uint64_t done = 0;
    renderOffline(
        mixer_, total,
        {.beforeBlock =
             [&] {
               // The player has to be updated before each block, since this is where it moves on
               // to the next theme.
               player.update();
               // A theme is noted when it differs from the last one heard, so a theme that repeats
               // shows up once however many rounds it plays.
               if (player.currentTheme() && (heard.empty() || heard.back() != *player.currentTheme()))
                 heard.push_back(*player.currentTheme());
             },
         .keepGoing = {},
         .sink =
             [&](std::span<const float> block) {
               // Blocks are interleaved stereo, so half their samples are frames. Listening for
               // 1.2 s with a last part of 0.1 s, metering begins with the block that ends at or
               // after 1.1 s.
               done += block.size() / 2;
               if (done >= total - static_cast<uint64_t>(lastSecondsLevelOnly * mixer_.sampleRate()))
                 meter.add(block);
             }});
    if (level) *level = meter.stats();
    return heard;
  }

  static std::shared_ptr<testing::MemoryFolder> folder_;
  Mixer mixer_;
  ThemeSpecs themes_{kThemes};
};

std::shared_ptr<testing::MemoryFolder> MusicPlayerTest::folder_;

TEST_F(MusicPlayerTest, PlaysThePlaylistInOrderSkippingMissingFilesAndWrapping) {
  LogCapture log;
  MusicPlayer player(mixer_, themes_, folder_, {});
  player.play(PlaylistMode::Normal);
  // LOST stays an entry though its file is missing; playing passes over it, as the themes heard
  // below show.
  EXPECT_EQ(player.playlist().entries(), (std::vector<std::string>{"ONE", "LOST", "TWO"}));
  EXPECT_EQ(listen(player, 1.2), (std::vector<std::string>{"ONE", "TWO", "ONE", "TWO"}));
  EXPECT_TRUE(log.contains("The music file lost.mp3 of the theme LOST is missing"));
}

TEST_F(MusicPlayerTest, RestartsTheCurrentThemeWithRepeatOn) {
  MusicPlayer player(mixer_, themes_, folder_, {.shuffle = false, .repeat = true, .repeatTheme = "TWO"});
  player.play(PlaylistMode::Normal);
  EXPECT_EQ(player.playlist().current(), "TWO") << "starts at the stored repeat theme";
  LevelStats tail;
  // One entry in the list can't tell a repeating theme from one that fell silent, which is why the
  // level at the end is measured too.
  EXPECT_EQ(listen(player, 1.2, &tail, 0.1), std::vector<std::string>{"TWO"});
  EXPECT_GT(tail.peak, 0.01) << "still playing after several lengths of the theme";
  player.setRepeatMode(false);
  const std::vector<std::string> after = listen(player, 1.2);
  ASSERT_GE(after.size(), 2u);
  // The first theme heard is still TWO finishing its round. It is the last entry of the playlist,
  // so ONE follows by wrapping round.
  EXPECT_EQ(after[1], "ONE") << "after the current round the playlist moves on";
  // With repeat off, the theme to repeat is no longer written out either.
  EXPECT_EQ(player.options().toPreferenceText(), "0,0,");
}

TEST_F(MusicPlayerTest, NamedThemesPlayAloneAndRepeatOnlyWhenTheirSpecSaysSo) {
  MusicPlayer player(mixer_, themes_, folder_, {});
  // Themes are found by name whatever the case.
  player.play(std::string("intro"));
  LevelStats tail;
  listen(player, 1.0, &tail, 0.1);
  EXPECT_GT(tail.peak, 0.01) << "INTRO repeats";
  player.play(std::string("SCORE"));
  // SCORE plays the same file as INTRO, so its silence at the end comes from the missing Repeat
  // alone.
  listen(player, 1.0, &tail, 0.2);
  EXPECT_EQ(tail.peak, 0) << "SCORE ends";
  EXPECT_FALSE(player.isPlaying());

  LogCapture log;
  player.play(std::string("NOSUCH"));
  EXPECT_TRUE(log.contains("No music spec found for type NOSUCH"));
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(MusicPlayerTest, StopsAfterOnePassWhenNoFileOfThePlaylistCanBePlayed) {
  const ThemeSpecs lost(IniFile("[Themes]\n0=A\n1=B\n[A]\nSound=lostA\n[B]\nSound=lostB\n"));
  MusicPlayer player(mixer_, lost, folder_, {});
  LogCapture log;
  player.play(PlaylistMode::NormalShuffle);
  // False straight after play(), before any update: the files are tried at once. Since the
  // playlist wraps, the search has to stop after one pass or it would never end.
  EXPECT_FALSE(player.isPlaying());
  EXPECT_TRUE(log.contains("No theme of the playlist can be played"));
  LevelStats level;
  EXPECT_TRUE(listen(player, 0.2, &level).empty());
  EXPECT_EQ(level.peak, 0);

  const ThemeSpecs none(IniFile("[Themes]\n"));
  MusicPlayer empty(mixer_, none, folder_, {});
  empty.play(PlaylistMode::Normal);
  EXPECT_FALSE(empty.isPlaying()) << "an empty playlist plays nothing";
}

TEST_F(MusicPlayerTest, StartingAnotherThemeCutsTheCurrentOneOff) {
  MusicPlayer player(mixer_, themes_, folder_, {});
  player.play(PlaylistMode::Normal);
  // Gets the theme under way, so that there is sound already prepared when it is stopped below.
  listen(player, 0.1);
  player.play(PlaylistMode::Normal);  // the type already playing: nothing changes
  EXPECT_EQ(player.currentTheme(), "ONE");
  player.stopPlaying();
  LevelStats level;
  listen(player, 0.3, &level);
  EXPECT_EQ(level.peak, 0) << "what the ring held of the theme is dropped";
}

TEST(ThemeSpecs, ReadsTheThemesAndWarnsAboutMissingSections) {
  LogCapture log;
  const ThemeSpecs themes(IniFile("[Themes]\n0=A\n1=Gone\n[A]\nName=THEME:A\nSound=Track A \nRepeat=yes\n"));
  ASSERT_TRUE(themes.find("a"));
  // The sound name is trimmed and put in lower case before .mp3 is added, so "Track A " gives
  // "track a.mp3".
  EXPECT_EQ(themes.find("a")->fileName(), "track a.mp3");
  // The section has no Normal key, and a theme counts as normal unless told otherwise.
  EXPECT_TRUE(themes.find("a")->normal);
  EXPECT_TRUE(themes.find("a")->repeat);
  EXPECT_TRUE(log.contains("Music section [Gone] not found. Skipping."));
  const ThemeSpecs none{IniFile("")};
  EXPECT_TRUE(log.contains("[Themes] section missing. Music will not be played."));
}

}  // namespace
}  // namespace veldrun::audio
