// Loading the 8-player corpus map with every pack decoded (tiles, overlays,
// preview). Skipped when the real-file corpus is absent.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/data/formats/map/map_file.h"

namespace {

std::filesystem::path corpusMap() {
  const char* override = std::getenv("VELDRUN_CORPUS");
  // The environment variable wins over the directory compiled in through the macro.
  std::filesystem::path dir = override ? override : VELDRUN_DEFAULT_CORPUS_DIR;
  return dir / "8_cliffs_of_mongolia.map";
}

void LoadCorpusMap(benchmark::State& state) {
  std::filesystem::path path = corpusMap();
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("real-file corpus is absent");
    return;
  }
  // The file is opened once, outside the timing; each iteration then builds a new MapFile from it.
  veldrun::VirtualFile file = veldrun::VirtualFile::fromRealFile(path.string());
  for (auto _ : state) {
    veldrun::MapFile map = veldrun::MapFile::fromVirtualFile(file);
    // Decoding the preview is a separate call, so it has to be made here to be counted.
    auto preview = map.decodePreviewImage();
    benchmark::DoNotOptimize(preview);
    benchmark::DoNotOptimize(map.overlays.size());
  }
  // The rate is in bytes of the map file, not of the decoded data.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.getSize()));
}

}  // namespace

BENCHMARK(LoadCorpusMap)->Unit(benchmark::kMillisecond);
