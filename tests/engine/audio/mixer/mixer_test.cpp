// The mixer as the audio callback runs it: levels through the channel gains,
// equal-power panning, resampling, looping, the Effect compressor and
// saturation, driven through its command queue.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/mixer/mixer.h"

namespace veldrun::audio {
namespace {

// Drives the mixer without an audio device: commands go in through its queue, render() is called
// directly, and the samples and end events that come out are checked. Sounds are mostly constant
// levels, so the expected output is a plain product of gains. Most voices are panned hard left,
// which brings a mono sound at full level to the even samples of the interleaved stereo output.
// Commands take effect in the order sent, so gains must be sent before the render that should use
// them.
constexpr int kRate = 44100;

// Samples are interleaved, hence frames times channels values, the same in each channel.
SharedPcm constant(float value, size_t frames, int rate = kRate, int channels = 1) {
  return std::make_shared<const PcmBuffer>(std::vector<float>(frames * channels, value), channels, rate);
}

SharedPlan planOf(SharedPcm sound, int rounds = 1) {
  auto plan = std::make_shared<VoicePlan>();
  plan->segments.push_back({std::move(sound), 0});
  plan->rounds = rounds;
  return plan;
}

// A mixer with every channel at `gain` (Master at 1).
struct Fixture {
  // Sent on construction, so the gains are ahead of any voice in the queue. Master is set apart at
  // 1 to leave `gain` as the one factor on the other channels.
  explicit Fixture(float gain = 1) {
    MixerCommand gains{.kind = MixerCommand::Kind::ChannelGains};
    gains.channelGains.fill(gain);
    gains.channelGains[channelIndex(ChannelType::Master)] = 1;
    mixer.send(gains);
  }
  void start(uint32_t voice, const SharedPlan& plan, ChannelType channel, float gain, float pan) {
    // The command carries a bare pointer to the plan, so the fixture holds a reference to keep the
    // plan alive while the mixer plays it.
    plans.push_back(plan);
    mixer.send({.kind = MixerCommand::Kind::Start,
                .voice = voice,
                .plan = plan.get(),
                .channel = channel,
                .gain = gain,
                .pan = pan});
  }
  std::vector<float> render(size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.render(out);
    return out;
  }
  // Empties the event queue and gives the voices in the order they ended, so a second call reports
  // just what ended since.
  std::vector<uint32_t> ended() {
    std::vector<uint32_t> voices;
    while (std::optional<MixerEvent> event = mixer.receive()) voices.push_back(event->voice);
    return voices;
  }

  Mixer mixer{kRate};
  std::vector<SharedPlan> plans;
};

TEST(Mixer, PansWithEqualPower) {
  struct Case {
    double pan;
    int channels;
    PanMatrix expected;
  };
  // About 0.7071: at the centre both sides get this gain, and its squares add up to 1. A pan that
  // is not a number counts as the centre, and 7 is clamped to 1.
  const float h = static_cast<float>(std::numbers::sqrt2 / 2);
  // The four values are ll, rl, lr and rr, the first letter being the source side and the second
  // the output side. A mono sound uses ll and lr alone.
  const Case cases[] = {
      {0, 1, {h, 0, h, 0}},  {-1, 1, {1, 0, 0, 0}},
      {1, 1, {0, 0, 1, 0}},  {0, 2, {1, 0, 0, 1}},  // stereo at the centre keeps its sides
      {-1, 2, {1, 1, 0, 0}},                        // hard left: the right side folds into the left
      {1, 2, {0, 0, 1, 1}},  {std::numeric_limits<double>::quiet_NaN(), 1, {h, 0, h, 0}},
      {7, 1, {0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const PanMatrix m = panMatrix(c.pan, c.channels);
    EXPECT_NEAR(m.ll, c.expected.ll, 1e-6) << c.pan << " " << c.channels;
    EXPECT_NEAR(m.rl, c.expected.rl, 1e-6) << c.pan << " " << c.channels;
    EXPECT_NEAR(m.lr, c.expected.lr, 1e-6) << c.pan << " " << c.channels;
    EXPECT_NEAR(m.rr, c.expected.rr, 1e-6) << c.pan << " " << c.channels;
    // Power is kept for a mono sound wherever it is placed.
    if (c.channels == 1) {
      EXPECT_NEAR(m.ll * m.ll + m.lr * m.lr, 1, 1e-6);
    }
  }
}

TEST(Mixer, ScalesByTheSoundChannelAndMasterGains) {
  Fixture f(0.5f);
  MixerCommand gains{.kind = MixerCommand::Kind::ChannelGains};
  gains.channelGains.fill(0.5f);
  gains.channelGains[channelIndex(ChannelType::Master)] = 0.4f;
  gains.channelGains[channelIndex(ChannelType::Voice)] = 0;  // muted
  // Replaces the gains the fixture sent, Master included.
  f.mixer.send(gains);
  f.start(1, planOf(constant(0.5f, 4096)), ChannelType::Ui, 0.8f, -1);
  f.start(2, planOf(constant(0.5f, 4096)), ChannelType::Voice, 1, 0);
  const std::vector<float> out = f.render(2048);
  for (size_t i = 0; i < 2048; ++i) {
    // Sound 0.5, voice gain 0.8, channel 0.5 and master 0.4 multiply to 0.08. The muted Voice
    // sound would show up in both sides if it leaked through.
    ASSERT_NEAR(out[2 * i], 0.5f * 0.8f * 0.5f * 0.4f, 1e-6) << i;
    ASSERT_NEAR(out[2 * i + 1], 0, 1e-6) << i;
  }
}

TEST(Mixer, ResamplesToTheOutputRateAndPitch) {
  // A 441 Hz sine at 22050 Hz, played at double speed: 882 Hz at 44100 Hz, half as long.
  std::vector<float> sine(22050);
  for (size_t i = 0; i < sine.size(); ++i)
    sine[i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 441 * i / 22050.0));
  auto plan = std::make_shared<VoicePlan>();
  plan->segments.push_back({std::make_shared<const PcmBuffer>(sine, 1, 22050), 0});
  plan->rate = 2;
  Fixture f;
  f.start(1, plan, ChannelType::Master, 1, -1);
  const std::vector<float> out = f.render(kRate);
  size_t crossings = 0, lastSounding = 0;
  for (size_t i = 1; i < static_cast<size_t>(kRate); ++i) {
    // Silence counts as not negative, so the quiet half after the sound adds no crossings. At 882
    // Hz the sounding half second holds 441 periods of two crossings each.
    if ((out[2 * i - 2] < 0) != (out[2 * i] < 0)) ++crossings;
    if (std::fabs(out[2 * i]) > 1e-4) lastSounding = i;
  }
  EXPECT_NEAR(static_cast<double>(crossings), 882, 3) << "two zero crossings a period over 0.5 s";
  // One second of sound at double speed ends near frame 22050; the tolerance leaves room for the
  // resampler's tail.
  EXPECT_NEAR(static_cast<double>(lastSounding), kRate / 2.0, 64);
  EXPECT_EQ(f.ended(), std::vector<uint32_t>{1});
}

TEST(Mixer, LoopsForRoundsWithPausesAndEndsAnEmptyLoopAtOnce) {
  auto plan = std::make_shared<VoicePlan>();
  // The 50 is a delay in frames before the segment sounds.
  plan->segments.push_back({constant(0.25f, 100), 50});
  plan->rounds = 3;
  plan->roundPauseFrames = {200};
  Fixture f;
  f.start(1, plan, ChannelType::Master, 1, -1);
  auto empty = std::make_shared<VoicePlan>();
  // A sound of no frames repeated forever would never move the output forward, so the mixer has to
  // end it instead of going round again.
  empty->segments.push_back({constant(0.25f, 0), 0});
  empty->rounds = VoicePlan::kForever;
  f.start(2, empty, ChannelType::Master, 1, -1);
  const std::vector<float> out = f.render(1000);
  size_t sounding = 0;
  for (size_t i = 0; i < 1000; ++i) sounding += out[2 * i] > 0.2f;
  // 50 silent, 100 sounding, then twice 200 silent and 100 sounding.
  EXPECT_EQ(sounding, 300u);
  EXPECT_GT(out[2 * 60], 0.2f);
  EXPECT_LT(out[2 * 200], 0.01f);
  // The sound is on at frames 50 to 149, 350 to 449 and 650 to 749. Frame 360 would still be
  // silent if the segment's delay were added to the pause of the second round.
  EXPECT_GT(out[2 * 360], 0.2f);
  EXPECT_LT(out[2 * 800], 0.01f);
  EXPECT_EQ(f.ended(), (std::vector<uint32_t>{2, 1})) << "the empty loop ended first, at once";
}

TEST(Mixer, StopsWithAShortFadeAndUpdatesGainAndPan) {
  Fixture f;
  f.start(1, planOf(constant(0.5f, 100000)), ChannelType::Master, 1, -1);
  f.render(Mixer::kBlockFrames);
  f.mixer.send({.kind = MixerCommand::Kind::Update, .voice = 1, .gain = 0.5f, .pan = 1});
  f.render(Mixer::kBlockFrames);  // the ramp
  // Gain and pan glide to their new values within the block before, so the first frame here is
  // already settled: nothing on the left, 0.5 times 0.5 on the right.
  const std::vector<float> moved = f.render(Mixer::kBlockFrames);
  EXPECT_NEAR(moved[0], 0, 1e-6);
  EXPECT_NEAR(moved[1], 0.25f, 1e-6);
  f.mixer.send({.kind = MixerCommand::Kind::Stop, .voice = 1});
  // The voice now sits on the right, so the fade is read from the odd samples: the first frame's
  // against the last frame's.
  const std::vector<float> fade = f.render(Mixer::kBlockFrames);
  EXPECT_GT(fade[1], fade[2 * (Mixer::kBlockFrames - 1) + 1]) << "fades out over one block";
  EXPECT_EQ(f.ended(), std::vector<uint32_t>{1});
  const std::vector<float> after = f.render(Mixer::kBlockFrames);
  EXPECT_EQ(after[1], 0);
}

TEST(Mixer, SaturatesInsteadOfWrappingAndNeverPassesNonFiniteNumbers) {
  Fixture f;
  f.start(1, planOf(constant(0.9f, 4096)), ChannelType::Ui, 1, -1);
  f.start(2, planOf(constant(0.9f, 4096)), ChannelType::Ui, 1, -1);
  // Neither the gain nor the pan of this voice is finite. It must not spoil the sum of the other
  // two, which still reaches full scale.
  f.start(3, planOf(constant(0.9f, 4096)), ChannelType::Ui, std::numeric_limits<float>::quiet_NaN(),
          std::numeric_limits<float>::infinity());
  const std::vector<float> out = f.render(1024);
  for (float sample : out) {
    ASSERT_TRUE(std::isfinite(sample));
    ASSERT_LE(sample, 1.0f);
    ASSERT_GE(sample, -1.0f);
  }
  EXPECT_EQ(out[0], 1.0f) << "1.8 saturates at full scale";
}

TEST(Mixer, CompressesOnlyTheEffectChannelAndOnlyAboveTheThreshold) {
  struct Case {
    ChannelType channel;
    float level;
    float expected;  // once the compressor has settled
  };
  const float loud = 0.9f;
  // Above the threshold the level's excess in decibels is divided by the ratio, which on plain
  // amplitudes is a power of 1 / kRatio.
  const float compressed =
      Compressor::kThreshold * std::pow(loud / Compressor::kThreshold, 1 / Compressor::kRatio);
  const Case cases[] = {
      {ChannelType::Effect, 0.4f, 0.4f},
      {ChannelType::Effect, loud, compressed},
      {ChannelType::Ui, loud, loud},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.start(1, planOf(constant(c.level, kRate)), c.channel, 1, -1);
    const std::vector<float> out = f.render(kRate / 2);
    // The last left sample of half a second, when the compressor has settled. The sound lasts a
    // full second, so it is still playing here.
    EXPECT_NEAR(out[2 * (kRate / 2 - 1)], c.expected, 2e-3) << channelName(c.channel) << " " << c.level;
  }
}

}  // namespace
}  // namespace veldrun::audio
