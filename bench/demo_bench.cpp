// How long generating the demo content takes: the whole folder on the shared
// worker pool, and on one thread (the sum of every job).
#include <benchmark/benchmark.h>

#include "common/worker_pool.h"
#include "demo/generator.h"

namespace {

void GenerateDemoContent(benchmark::State& state) {
  for (auto _ : state) {
    veldrun::demo::DemoFolder folder = veldrun::demo::generateDemoContent(veldrun::WorkerPool::shared());
    benchmark::DoNotOptimize(folder.files.data());
  }
}
BENCHMARK(GenerateDemoContent)->Unit(benchmark::kMillisecond)->UseRealTime();

void GenerateDemoContentOneThread(benchmark::State& state) {
  veldrun::WorkerPool pool(1);
  for (auto _ : state) {
    veldrun::demo::DemoFolder folder = veldrun::demo::generateDemoContent(pool);
    benchmark::DoNotOptimize(folder.files.data());
  }
}
BENCHMARK(GenerateDemoContentOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
