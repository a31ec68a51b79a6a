// The game generator against the standard library's MT19937.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/game/random/prng.h"

namespace {

void Draw(benchmark::State& state) {
  veldrun::Prng prng(5489);
  for (auto _ : state) benchmark::DoNotOptimize(prng.generateRandom());
}

void Draw_Baseline(benchmark::State& state) {
  std::mt19937 reference(5489);
  // Dividing by 2^32 maps the 32-bit draw into the range from 0 up to but not including 1, and
  // this division is timed too.
  for (auto _ : state) benchmark::DoNotOptimize(reference() / 4294967296.0);
}

BENCHMARK(Draw);
BENCHMARK(Draw_Baseline);

}  // namespace
