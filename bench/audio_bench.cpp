// The mixer's cost: 64 voices (mono and stereo sounds at the game's 22050 Hz
// and at the output rate, pitched, panned, on several channels with the
// Effect compressor) mixed for one second of output. One iteration is one
// second of sound, so its CPU time is the fraction of real time the mixing
// takes (goal: at most 1 %); "cpu_fraction" reports it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/mixer/mixer.h"

namespace {

using namespace veldrun::audio;

SharedPcm tone(int rate, int channels, double hz) {
  std::vector<float> samples(static_cast<size_t>(rate) * channels);  // one second
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * hz * (i / channels) / rate));
  return std::make_shared<const PcmBuffer>(std::move(samples), channels, rate);
}

void MixSixtyFourVoices(benchmark::State& state) {
  Mixer mixer;
  const ChannelType channels[] = {ChannelType::Effect, ChannelType::Ambient, ChannelType::Voice,
                                  ChannelType::Ui};
  std::vector<SharedPlan> plans;
  for (int v = 0; v < 64; ++v) {
    auto plan = std::make_shared<VoicePlan>();
    const int rate = v % 3 == 0 ? Mixer::kDefaultSampleRate : 22050;
    plan->segments.push_back({tone(rate, v % 4 == 0 ? 2 : 1, 200.0 + 20 * v), 0});
    plan->rounds = VoicePlan::kForever;
    plan->rate = 1 + (v % 7 - 3) * 0.02;
    plans.push_back(plan);
    mixer.send({.kind = MixerCommand::Kind::Start,
                .voice = static_cast<uint32_t>(v + 1),
                .plan = plan.get(),
                .channel = channels[v % 4],
                .gain = 0.5f,
                .pan = static_cast<float>((v % 9 - 4) / 4.0)});
  }
  std::vector<float> second(static_cast<size_t>(Mixer::kDefaultSampleRate) * 2);
  for (auto _ : state) {
    mixer.render(second);
    benchmark::DoNotOptimize(second.data());
  }
  state.counters["cpu_fraction"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(MixSixtyFourVoices)->Unit(benchmark::kMillisecond);

}  // namespace
