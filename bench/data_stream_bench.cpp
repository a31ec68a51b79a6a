// DataStream reads against copying the same bytes with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/data/data_stream.h"

namespace {

// 1 MiB is a multiple of 4, so the word loops consume the whole buffer as 262,144 values with no
// tail left over.
constexpr size_t kBytes = 1 << 20;

std::vector<uint8_t> sampleBytes() {
  std::vector<uint8_t> bytes(kBytes);
  // 31 is odd, so the bytes run through all 256 values before the pattern repeats.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  return bytes;
}

void ReadUint32(benchmark::State& state) {
  veldrun::DataStream stream(sampleBytes());
  for (auto _ : state) {
    // The previous iteration left the stream at its end; without the rewind remaining() would be 0
    // and the loop would read nothing.
    stream.seek(0);
    uint32_t sum = 0;
    while (stream.remaining() >= 4) sum += stream.readUint32();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void ReadUint32_Baseline(benchmark::State& state) {
  std::vector<uint8_t> bytes = sampleBytes();
  for (auto _ : state) {
    uint32_t sum = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
      uint32_t v;
      // memcpy into a local is the well-defined way to load a word from a byte buffer, and
      // optimizing compilers turn it into a plain load.
      std::memcpy(&v, bytes.data() + at, 4);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// Decoders view large blocks in place and index them.
void MapUint32Array(benchmark::State& state) {
  veldrun::DataStream stream(sampleBytes());
  for (auto _ : state) {
    stream.seek(0);
    // The view is taken anew inside the loop, so its cost is timed together with the indexing.
    veldrun::TypedView<uint32_t> view = stream.mapUint32Array();
    uint32_t sum = 0;
    for (size_t i = 0; i < view.size(); ++i) sum += view[i];
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

// Summing the words in place is the same reference work as for ReadUint32; the separate name gives
// this benchmark a baseline of its own.
void MapUint32Array_Baseline(benchmark::State& state) { ReadUint32_Baseline(state); }

void ReadUint8Array(benchmark::State& state) {
  veldrun::DataStream stream(sampleBytes());
  for (auto _ : state) {
    stream.seek(0);
    std::vector<uint8_t> copy = stream.readUint8Array();
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

void ReadUint8Array_Baseline(benchmark::State& state) {
  std::vector<uint8_t> bytes = sampleBytes();
  for (auto _ : state) {
    // The allocation belongs to the timed work, since readUint8Array also hands back a new vector.
    std::vector<uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}

BENCHMARK(ReadUint32);
BENCHMARK(ReadUint32_Baseline);
BENCHMARK(MapUint32Array);
BENCHMARK(MapUint32Array_Baseline);
BENCHMARK(ReadUint8Array);
BENCHMARK(ReadUint8Array_Baseline);

}  // namespace
