// The in-game playlist's order: list order or shuffled, repeat, wrapping,
// and a rebuild that keeps the current entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/music/playlist.h"

namespace veldrun::audio {
namespace {

// Checks a playlist built from five themes: list order when unshuffled, a permutation when
// shuffled, and a current entry that survives a rebuild. Each test makes one seeded AudioRandom
// and passes it to every build. The themes are written in sorted order, because the shuffle test
// compares a sorted copy of the entries with them.
const std::vector<std::string> kThemes = {"A", "B", "C", "D", "E"};

TEST(Playlist, AdvancesWrapsAndRepeats) {
  AudioRandom random(1);
  Playlist playlist(kThemes, false, random);
  EXPECT_EQ(playlist.entries(), kThemes);
  std::string heard;
  // Seven reads over five entries pass the end once, giving A to E, then A and B, and the seventh
  // advance leaves C current.
  for (int i = 0; i < 7; ++i) {
    heard += *playlist.current();
    playlist.advance(false);
  }
  EXPECT_EQ(heard, "ABCDEAB");
  playlist.advance(true);
  EXPECT_EQ(playlist.current(), "C") << "repeat stays on the entry";
  EXPECT_TRUE(playlist.select("e"));
  EXPECT_EQ(playlist.current(), "E");
  EXPECT_FALSE(playlist.select("Z"));
  EXPECT_EQ(playlist.current(), "E");
  EXPECT_FALSE(Playlist({}, true, random).current());
}

TEST(Playlist, ShufflesEveryThemeOnceAndKeepsTheCurrentOneOnRebuild) {
  AudioRandom random(11);
  std::set<std::vector<std::string>> orders;
  for (int i = 0; i < 20; ++i) {
    Playlist shuffled(kThemes, true, random);
    std::vector<std::string> sorted = shuffled.entries();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, kThemes);
    orders.insert(shuffled.entries());
  }
  // Five themes have 120 orders, so 20 shuffles should give many; a shuffle that did nothing would
  // give one.
  EXPECT_GT(orders.size(), 5u);

  Playlist playlist(kThemes, false, random);
  playlist.select("D");
  playlist.rebuild(true, random);
  EXPECT_EQ(playlist.current(), "D");
  playlist.rebuild(false, random);
  EXPECT_EQ(playlist.entries(), kThemes);
  EXPECT_EQ(playlist.current(), "D");
}

}  // namespace
}  // namespace veldrun::audio
