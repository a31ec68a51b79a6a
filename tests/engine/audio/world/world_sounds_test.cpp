// World sounds through a scene the test sets: who hears what, limits among
// the heard loops, and objects that leave the world.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/fake_sound_player.h"
#include "engine/audio/world/world_sounds.h"

namespace veldrun::audio {
namespace {

using testing::FakeSoundPlayer;

// Answers the sounds' questions about the world from plain data. view_ and objects are public so
// that a test can move the view or an object between two updates; the local player stays 0
// throughout.
class TestScene final : public SoundScene {
 public:
  std::optional<SoundView> view() const override { return view_; }
  int localPlayer() const override { return 0; }
  // Ground counts as explored up to rx 100, so a sound at rx 120 lies over hidden ground and one
  // at rx 50 does not.
  bool isExplored(const WorldPoint& point) const override { return point.rx < 100; }
  // An id that is not in the map has no position. Erasing an id is therefore how a test makes an
  // object leave the world.
  std::optional<WorldPoint> objectPosition(uint32_t id) const override {
    auto found = objects.find(id);
    return found == objects.end() ? std::nullopt : std::optional(found->second);
  }

  SoundView view_{{50, 50, 0}, 1280, 720};
  std::map<uint32_t, WorldPoint> objects;
};

// At the centre of the view its volume of 50 is heard as 0.5. The range of 10 cells decides how
// far off it can be heard at all.
SoundSpec localLoop(int limit) {
  SoundSpec spec;
  spec.name = "Hum";
  spec.sounds = {"hum.wav"};
  spec.volume = 50;
  spec.type = kSoundLocal;
  spec.control = kControlLoop;
  spec.range = 10;
  spec.limit = limit;
  return spec;
}

// Both gains are 1 and the exploration check is off, so the volume a test sees comes from the spec
// and the position alone.
EffectRequest at(double rx, double ry, int player = 0) {
  return {.anchor = {.point = WorldPoint{rx, ry, 0}, .objectId = std::nullopt},
          .player = player,
          .gain = 1,
          .loopGain = 1,
          .needsExplored = false};
}

// The order of the members matters: world is built from player and scene, so both must be declared
// before it.
struct Fixture {
  FakeSoundPlayer player;
  TestScene scene;
  WorldSounds world{player, scene};
};

TEST(WorldSounds, HearsOnlyWhatTheLocalPlayerShouldHear) {
  Fixture f;
  SoundSpec response = localLoop(4);
  // Without the loop flag this is a one-shot sound.
  response.control = 0;
  response.type = kSoundPlayer | kSoundScreen;
  EXPECT_FALSE(f.world.playEffect(response, at(50, 50, 1))) << "another player's unit response";
  EXPECT_TRUE(f.world.playEffect(response, at(50, 50, 0)));

  SoundSpec global = response;
  global.type = kSoundGlobal;
  global.volume = 80;
  global.minVolume = 20;
  // Player 1 owns the sound and the local player is 0, so the minimum volume of 20 applies instead
  // of 80 and gives 0.2.
  const SoundHandle theirs = *f.world.playEffect(global, at(50, 50, 1));
  EXPECT_DOUBLE_EQ(f.player.plays.at(theirs).volume, 0.2) << "other players' global sounds use MinVolume";

  SoundSpec slam = response;
  slam.type = kSoundLocal;
  EffectRequest hidden = at(120, 50);
  hidden.needsExplored = true;
  // The point is 70 cells from the view's centre, far over the range of 10. With unlimited range,
  // unexplored ground is the one reason left to refuse the sound.
  slam.range = SoundSpec::kUnlimitedRange;
  EXPECT_FALSE(f.world.playEffect(slam, hidden)) << "a one-shot over unexplored ground would be silent";
  EXPECT_TRUE(isSilentWhenUnexplored("buildingslam"));
  EXPECT_FALSE(isSilentWhenUnexplored("RifleReport"));
}

TEST(WorldSounds, OnlyTheLoudestLoopsUpToTheLimitAreHeard) {
  Fixture f;
  const SoundSpec hum = localLoop(2);
  // The three loops lie 8, 1 and 0 cells from the centre, all within range, and start from the
  // quietest to the loudest. The limit of 2 is used up when the loudest arrives.
  const SoundHandle far = *f.world.playEffect(hum, at(58, 50));
  const SoundHandle near = *f.world.playEffect(hum, at(51, 50));
  const SoundHandle nearest = *f.world.playEffect(hum, at(50, 50));
  EXPECT_EQ(f.player.plays.at(nearest).volume, 0) << "a loop over its limit among the heard starts silent";
  // The update ranks the loops again: the nearest rises from 0 to 0.5 and the one 8 cells away
  // gives up its place.
  f.world.update(0);
  EXPECT_DOUBLE_EQ(f.player.plays.at(nearest).volume, 0.5);
  EXPECT_GT(f.player.plays.at(near).volume, 0);
  EXPECT_EQ(f.player.plays.at(far).volume, 0) << "the quietest loop beyond the limit is muted";
  EXPECT_EQ(f.player.plays.at(far).options.channel, ChannelType::Effect);
}

TEST(WorldSounds, FollowsObjectsAndStopsWhenTheyLeave) {
  Fixture f;
  SoundSpec engine = localLoop(4);
  engine.control = kControlAmbient;
  f.scene.objects[7] = {50, 50, 0};
  EffectRequest following = at(0, 0);
  following.anchor = {.point = std::nullopt, .objectId = 7};
  const SoundHandle handle = *f.world.playEffect(engine, following);
  EXPECT_EQ(f.player.plays.at(handle).options.channel, ChannelType::Ambient);
  EXPECT_DOUBLE_EQ(f.player.plays.at(handle).volume, 0.5);

  f.world.update(0);
  // Now 150 cells from the centre, against a range of 10.
  f.scene.objects[7] = {200, 50, 0};
  f.world.update(10);
  EXPECT_DOUBLE_EQ(f.player.plays.at(handle).volume, 0.5)
      << "no update before the interval while the view stands";
  f.world.update(10 + WorldSounds::kUpdateIntervalMs);
  EXPECT_EQ(f.player.plays.at(handle).volume, 0) << "out of range now";

  f.scene.objects.erase(7);
  // With no position left to follow, the loop is stopped and its instance dropped, not just muted.
  f.world.update(1000);
  EXPECT_FALSE(f.player.plays.at(handle).playing);
  EXPECT_EQ(f.world.liveInstances(), 0u);
}

TEST(WorldSounds, AMovedViewPlacesAgainAtOnce) {
  Fixture f;
  SoundSpec click = localLoop(4);
  click.type = kSoundScreen;
  const SoundHandle handle = *f.world.playEffect(click, at(50, 50));
  f.world.update(0);
  f.scene.view_.centre = {42, 50, 0};  // the sound is now 8 cells along rx: right of centre
  // One millisecond is less than the update interval, so it is the moved view that makes the sound
  // be placed again, not the clock.
  f.world.update(1);
  EXPECT_GT(f.player.plays.at(handle).pan, 0);
}

}  // namespace
}  // namespace veldrun::audio
