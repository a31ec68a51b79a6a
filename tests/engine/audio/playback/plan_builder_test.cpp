// What one play of a spec plays: the sounds, their order and delays, the
// rounds of loops, pitch and volume variation.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/playback/plan_builder.h"

namespace veldrun::audio {
namespace {

// Builds voice plans from small specs and reads them back as strings of letters. The lookup gives
// each sound a length that matches its first letter, and `lettersOf` turns segment lengths back
// into letters, so one string shows both which sounds were chosen and in what order. At this rate
// a delay in milliseconds equals its number of frames. Random choices are drawn repeatedly and
// checked against the allowed set or range.
constexpr int kRate = 1000;  // output frames per second: 1 frame a millisecond

// Sounds named by their length in frames ("a", "b", ... are 1, 2, ... frames long); "gone" is missing.
SharedPcm lookup(std::string_view name) {
  if (name == "gone.wav") return nullptr;
  // Needs a name that starts with a lower-case letter: "c.wav" gives 3 frames.
  const size_t frames = static_cast<size_t>(name[0] - 'a' + 1);
  return std::make_shared<const PcmBuffer>(std::vector<float>(frames, 0.5f), 1, kRate);
}

// The inverse of the lookup, so a segment of 3 frames reads as "c". The plan must exist; callers
// dereference the result of `buildVoicePlan` before passing it.
std::string lettersOf(const VoicePlan& plan) {
  std::string letters;
  for (const PlanSegment& segment : plan.segments)
    letters += static_cast<char>('a' + segment.sound->frames() - 1);
  return letters;
}

SoundSpec specWith(std::vector<std::string> sounds, uint32_t control = 0) {
  SoundSpec spec;
  spec.name = "Test";
  spec.sounds = std::move(sounds);
  spec.control = control;
  return spec;
}

TEST(PlanBuilder, PlaysTheFirstSoundOrARandomOne) {
  AudioRandom random(5);
  const SoundSpec first = specWith({"a.wav", "b.wav", "c.wav"});
  // Without the random flag the first sound is taken every time, whatever the generator gives.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lettersOf(*buildVoicePlan(first, 0, random, lookup, kRate)), "a");

  const SoundSpec any = specWith({"a.wav", "b.wav", "c.wav"}, kControlRandom);
  std::map<std::string, int> seen;
  for (int i = 0; i < 60; ++i) ++seen[lettersOf(*buildVoicePlan(any, 0, random, lookup, kRate))];
  // All three sounds must turn up; 60 draws leave ample room for that.
  EXPECT_EQ(seen.size(), 3u);
}

TEST(PlanBuilder, BuildsAttackMiddleDecaySequencesAndLoops) {
  AudioRandom random(9);
  SoundSpec spec = specWith({"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}, kControlAttack | kControlDecay);
  // One attack sound from the front and one decay sound from the back leave b, c and d as the
  // middle. A play that doesn't loop takes one sound from each part, three in all.
  spec.attack = 1;
  spec.decay = 1;
  // Equal bounds fix the random delay at 40 ms, which is 40 frames at this rate.
  spec.delayMs = {40, 40};
  for (int i = 0; i < 20; ++i) {
    const SharedPlan once = buildVoicePlan(spec, 0, random, lookup, kRate);
    const std::string letters = lettersOf(*once);
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters.front(), 'a');
    EXPECT_TRUE(letters[1] >= 'b' && letters[1] <= 'd') << letters;
    EXPECT_EQ(letters.back(), 'e');
    EXPECT_EQ(once->segments[0].silenceBeforeFrames, 40u) << "the delay comes before the sequence";
    EXPECT_EQ(once->rounds, 1);
  }
  // Looping: attack, every middle sound, decay; rounds apart by the delay.
  const SharedPlan looped = buildVoicePlan(spec, 3, random, lookup, kRate);
  EXPECT_EQ(lettersOf(*looped), "abcde");
  EXPECT_EQ(looped->rounds, 3);
  // When looping, the delay shows up as the pause between rounds instead of only as silence before
  // a segment.
  EXPECT_EQ(looped->roundPauseFrames.front(), 40u);

  const SharedPlan hum =
      buildVoicePlan(specWith({"c.wav"}, kControlLoop), kLoopForever, random, lookup, kRate);
  EXPECT_EQ(lettersOf(*hum), "c");
  EXPECT_EQ(hum->rounds, VoicePlan::kForever);
  EXPECT_TRUE(hum->roundPauseFrames.empty()) << "a single looping sound repeats without a gap";
}

TEST(PlanBuilder, LeavesMissingSoundsOut) {
  AudioRandom random(1);
  // Only b survives from the three names, and the plan still keeps its two rounds.
  SoundSpec spec = specWith({"gone.wav", "b.wav", "gone.wav"}, kControlLoop);
  spec.delayMs = {10, 10};
  const SharedPlan plan = buildVoicePlan(spec, 2, random, lookup, kRate);
  EXPECT_EQ(lettersOf(*plan), "b");
  // With no sound left the result is null and not an empty plan, so callers have to check it.
  EXPECT_FALSE(buildVoicePlan(specWith({"gone.wav"}), 0, random, lookup, kRate)) << "nothing to play";
  EXPECT_FALSE(buildVoicePlan(specWith({}), 0, random, lookup, kRate));
}

TEST(PlanBuilder, VariationNeverGoesNegativeAndPitchStaysPositive) {
  struct Case {
    double min, max;
    double lowestVolume, highestVolume;
    double lowestPitch, highestPitch;
  };
  // A shift of p percent gives the factor 1 + p / 100. Volume stops at 0 from below, and pitch is
  // held between 0.25 and 4. So 200 to 900 allows volumes from 3 to 10 but pitches only from 3 to
  // 4, and -100 gives volume 0 with pitch 0.25.
  const Case cases[] = {
      {-5, 5, 0.95, 1.05, 0.95, 1.05},
      {-100, -100, 0, 0, 0.25, 0.25},
      {-300, -150, 0, 0, 0.25, 0.25},
      {200, 900, 3, 10, 3, 4},
  };
  AudioRandom random(3);
  for (const Case& c : cases) {
    SoundSpec spec = specWith({"a.wav"});
    spec.vShift = PercentRange{c.min, c.max};
    spec.fShift = PercentRange{c.min, c.max};
    for (int i = 0; i < 200; ++i) {
      const double volume = drawVolumeVariation(spec, random);
      const double pitch = drawPitch(spec, random);
      EXPECT_GE(volume, c.lowestVolume) << c.min;
      EXPECT_LE(volume, c.highestVolume) << c.max;
      EXPECT_GE(pitch, c.lowestPitch) << c.min;
      EXPECT_LE(pitch, c.highestPitch) << c.max;
    }
  }
  EXPECT_EQ(drawVolumeVariation(specWith({"a.wav"}), random), 1) << "no VShift: no variation";
}

TEST(PlanBuilder, UsesTheSpecsLoopCountForAPlainPlay) {
  SoundSpec spec = specWith({"a.wav"});
  // The loop flag decides first: without it a play is a single one, with it alone the loop is
  // endless, and an explicit count of 3 then replaces endless.
  EXPECT_EQ(defaultLoopCount(spec), 0);
  spec.control = kControlLoop;
  EXPECT_EQ(defaultLoopCount(spec), kLoopForever);
  spec.loop = 3;
  EXPECT_EQ(defaultLoopCount(spec), 3);
}

}  // namespace
}  // namespace veldrun::audio
