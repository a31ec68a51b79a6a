// Playing specs on a real mixer rendered offline: limits, interrupt, the
// global voice cap stealing by priority, virtual loops, and buffers that stay
// alive while they play.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "engine/audio/offline/offline_render.h"
#include "engine/audio/playback/audio_system.h"

namespace veldrun::audio {
namespace {

// Every sound is a tenth of a second of a constant level at the mixer's rate.
SharedPcm anySound(std::string_view name) {
  // The one name that stands for a missing file; any other name gives 4410 mono frames, so tests
  // can use whatever names they like.
  if (name == "gone.wav") return nullptr;
  return std::make_shared<const PcmBuffer>(std::vector<float>(4410, 0.1f), 1, Mixer::kDefaultSampleRate);
}

SoundSpec specNamed(std::string name, SoundPriority priority = SoundPriority::Normal, uint32_t control = 0) {
  SoundSpec spec;
  spec.name = std::move(name);
  spec.sounds = {"s.wav"};
  spec.priority = priority;
  spec.control = control;
  return spec;
}

// The system is constructed from the mixer and the cache. Members are initialised in the order
// they are declared, so both must stay above it.
struct Fixture {
  explicit Fixture(int voiceCap = AudioSystem::kDefaultVoiceCap) : system(mixer, cache, 1, voiceCap) {}
  // Updates the system before each block and once more at the end, so that voices which finished
  // in the last block are accounted for before a test looks at the state.
  void render(double seconds) {
    renderOffline(mixer, static_cast<uint64_t>(seconds * mixer.sampleRate()),
                  {.beforeBlock = [this] { system.update(); }, .keepGoing = {}, .sink = {}});
    system.update();
  }
  PlayOptions options(std::optional<int> limit = std::nullopt, int loopCount = 0) {
    return {.channel = ChannelType::Effect, .volume = 1, .pan = 0, .limit = limit, .loopCount = loopCount};
  }

  Mixer mixer;
  SoundBufferCache cache{anySound};
  AudioSystem system;
};

TEST(AudioSystem, ALimitOfTwoIgnoresAThirdPlayAndInterruptStopsTheOldest) {
  Fixture f;
  const SoundSpec capped = specNamed("Capped");
  // Nothing is rendered between these plays, so the first two are still active when the third asks
  // for room.
  const auto first = f.system.playWithOptions(capped, f.options(2));
  const auto second = f.system.playWithOptions(capped, f.options(2));
  EXPECT_TRUE(first && second);
  EXPECT_FALSE(f.system.playWithOptions(capped, f.options(2))) << "the third is ignored";
  // Instances are counted by the spec's name without regard to case: the spec is called "Capped".
  EXPECT_EQ(f.system.instancesOf("capped"), 2u);

  // Same limit of two, but with the interrupt flag the third play succeeds by ending the first.
  const SoundSpec interrupting = specNamed("Cut", SoundPriority::Normal, kControlInterrupt);
  const auto oldest = f.system.playWithOptions(interrupting, f.options(2));
  const auto middle = f.system.playWithOptions(interrupting, f.options(2));
  const auto newest = f.system.playWithOptions(interrupting, f.options(2));
  ASSERT_TRUE(oldest && middle && newest);
  EXPECT_FALSE(f.system.isPlaying(*oldest)) << "the oldest was stopped";
  EXPECT_TRUE(f.system.isPlaying(*middle));
  EXPECT_TRUE(f.system.isPlaying(*newest));

  // Twice the tenth of a second each sound lasts, so all of them have run out.
  f.render(0.2);
  EXPECT_FALSE(f.system.anyPlaying()) << "every instance ended and was let go";
  EXPECT_TRUE(f.system.playWithOptions(capped, f.options(2))) << "room again once they ended";
}

TEST(AudioSystem, TheVoiceCapStealsFromTheLeastImportantOldestVoice) {
  // With two voices, Low and Normal fill the cap. Lowest finds nothing below it and is refused,
  // High takes Low's voice, and Other, equal to Normal, takes the voice of Normal because that one
  // is older.
  Fixture f(2);
  const auto low = f.system.playWithOptions(specNamed("Low", SoundPriority::Low), f.options());
  const auto normal = f.system.playWithOptions(specNamed("Normal"), f.options());
  ASSERT_TRUE(low && normal);
  EXPECT_FALSE(f.system.playWithOptions(specNamed("Lowest", SoundPriority::Lowest), f.options()))
      << "nothing less important to steal from";
  const auto high = f.system.playWithOptions(specNamed("High", SoundPriority::High), f.options());
  ASSERT_TRUE(high);
  EXPECT_FALSE(f.system.isPlaying(*low)) << "the low one lost its voice";
  EXPECT_TRUE(f.system.isPlaying(*normal));
  const auto another = f.system.playWithOptions(specNamed("Other"), f.options());
  ASSERT_TRUE(another);
  EXPECT_FALSE(f.system.isPlaying(*normal)) << "equal priority: the oldest goes";
  EXPECT_EQ(f.system.mixedVoices(), 2u);
}

TEST(AudioSystem, MutedOrOutvoicedLoopsGoOnAsVirtualVoices) {
  // A single voice, so the loop and the shot cannot both be mixed.
  Fixture f(1);
  const SoundSpec hum = specNamed("Hum", SoundPriority::Low, kControlLoop);
  const auto loop = f.system.playWithOptions(hum, f.options(std::nullopt, kLoopForever));
  ASSERT_TRUE(loop);
  EXPECT_FALSE(f.system.isVirtual(*loop));

  const auto shot = f.system.playWithOptions(specNamed("Shot", SoundPriority::High), f.options());
  ASSERT_TRUE(shot);
  EXPECT_TRUE(f.system.isPlaying(*loop)) << "a loop that loses its voice keeps playing, virtually";
  EXPECT_TRUE(f.system.isVirtual(*loop));
  // The shot ends after 0.1 seconds; the rest of the render gives the updates time to hand its
  // voice back to the loop.
  f.render(0.3);
  EXPECT_FALSE(f.system.isPlaying(*shot));
  EXPECT_FALSE(f.system.isVirtual(*loop)) << "the freed voice went back to the loop";

  // Volume changes are expected to move the loop between mixed and virtual at once, as no update
  // or render follows them here.
  f.system.setVolume(*loop, 0);
  EXPECT_TRUE(f.system.isVirtual(*loop)) << "a muted loop is not mixed";
  EXPECT_EQ(f.system.mixedVoices(), 0u);
  f.system.setVolume(*loop, 0.5);
  EXPECT_FALSE(f.system.isVirtual(*loop));
  const auto muted = f.system.playWithOptions(hum, {.channel = ChannelType::Ambient,
                                                    .volume = 0,
                                                    .pan = 0,
                                                    .limit = std::nullopt,
                                                    .loopCount = kLoopForever});
  ASSERT_TRUE(muted);
  EXPECT_TRUE(f.system.isVirtual(*muted)) << "a loop started silent waits as a virtual voice";
}

TEST(AudioSystem, PlainPlayUsesTheSpecsVolumeAndLimit) {
  Fixture f;
  SoundSpec spec = specNamed("Plain");
  // A percentage in the spec becomes a factor in the system, so 60 is read back as 0.6.
  spec.volume = 60;
  spec.limit = 1;
  const auto handle = f.system.play(spec, ChannelType::Ui);
  ASSERT_TRUE(handle);
  EXPECT_DOUBLE_EQ(*f.system.volumeOf(*handle), 0.6);
  EXPECT_DOUBLE_EQ(*f.system.panOf(*handle), 0);
  // The spec's limit of 1 is already used up, since the first play has not been rendered to its
  // end.
  EXPECT_FALSE(f.system.play(spec, ChannelType::Ui));
  SoundSpec gone = specNamed("Gone");
  gone.sounds = {"gone.wav"};
  EXPECT_FALSE(f.system.play(gone, ChannelType::Ui)) << "a spec whose only sound is missing plays nothing";
}

TEST(SoundBufferCache, EvictsTheOldestByCountAndBytesWhileBuffersInUseStayAlive) {
  // Counts calls of the loader, including those that find nothing, so the checks below can tell a
  // cached answer from a new load.
  int loads = 0;
  // Room for 100 sounds and 1 MiB. Each buffer is 100 floats, or 400 bytes, so 100 of them take
  // about 40 KB and only the count cap comes into play.
  SoundBufferCache cache(
      [&](std::string_view name) -> SharedPcm {
        ++loads;
        return name == "gone.wav"
                   ? nullptr
                   : std::make_shared<const PcmBuffer>(std::vector<float>(100, 0.1f), 1, 22050);
      },
      100, 1 << 20);
  // Held through the whole test, to show that eviction drops the cache's share and not the
  // samples.
  const SharedPcm first = cache.get("s0.wav");
  for (int i = 1; i < 100; ++i) cache.get(fmt::format("s{}.wav", i));
  // Lookup ignores case. Asking does not protect the entry either: the next new sound still evicts
  // it.
  EXPECT_TRUE(cache.holds("S0.WAV"));
  EXPECT_EQ(loads, 100);
  cache.get("s100.wav");
  EXPECT_FALSE(cache.holds("s0.wav")) << "the 101st distinct sound evicts the first";
  EXPECT_TRUE(cache.holds("s1.wav"));
  EXPECT_EQ(cache.size(), 100u);
  EXPECT_EQ(first->frames(), 100u) << "an evicted buffer still held stays whole";
  cache.get("s1.wav");
  EXPECT_EQ(loads, 101) << "a cached sound is decoded once";
  cache.get("gone.wav");
  cache.get("gone.wav");
  // The first request for the missing sound raises the count from 101 to 102; the second must be
  // answered from the remembered miss.
  EXPECT_EQ(loads, 102) << "a missing sound is looked for once";

  // Here the byte cap decides: each buffer is 256 floats, or 1024 bytes, and the cap is 3072.
  // Reaching it exactly is allowed, so three of the five loaded sounds stay, with b4 among them
  // and b1 gone.
  SoundBufferCache small(
      [](std::string_view) {
        return std::make_shared<const PcmBuffer>(std::vector<float>(256, 0), 1, 22050);
      },
      100, 3 * 256 * sizeof(float));
  for (int i = 0; i < 5; ++i) small.get(fmt::format("b{}.wav", i));
  EXPECT_EQ(small.size(), 3u) << "the byte cap holds three";
  EXPECT_LE(small.bytes(), 3 * 256 * sizeof(float));
  EXPECT_TRUE(small.holds("b4.wav"));
  EXPECT_FALSE(small.holds("b1.wav"));
}

}  // namespace
}  // namespace veldrun::audio
