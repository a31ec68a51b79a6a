// Importing a game folder against copying it with `cp -r`: a synthetic
// 1 GiB folder of about 2,000 files, each run into a fresh data folder, with
// the disk synced between runs so neither side pays for the other's writes.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "shell/app_data.h"
#include "shell/game_import/game_import.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kTotalBytes = uint64_t{1} << 30;
constexpr int kFileCount = 2000;
constexpr int kFolderCount = 40;

// The synthetic game folder, made once per process.
const fs::path& sourceFolder() {
  static const fs::path folder = [] {
    fs::path root = fs::temp_directory_path() / ("veldrun-import-bench-" + std::to_string(::getpid()));
    fs::path game = root / "source" / "RA2";
    std::mt19937_64 random(1);
    std::vector<char> block(1 << 20);
    for (char& c : block) c = static_cast<char>(random());
    uint64_t left = kTotalBytes;
    for (int i = 0; i < kFileCount; ++i) {
      std::string name =
          i < 3 ? std::string(i == 0   ? "language.mix"
                              : i == 1 ? "multi.mix"
                                       : "ra2.mix")
                : "art" + std::to_string(i % kFolderCount) + "/file" + std::to_string(i) + ".shp";
      uint64_t size = i + 1 == kFileCount ? left : std::min<uint64_t>(left, 16'384 + random() % (1'032'192));
      left -= size;
      fs::create_directories((game / name).parent_path());
      std::ofstream out(game / name, std::ios::binary);
      // Each file starts at its own offset into the random block, so no two are alike.
      const size_t offset = static_cast<size_t>(i) % 4096;
      for (uint64_t written = 0; written < size;) {
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(size - written, block.size() - offset));
        out.write(block.data() + offset, static_cast<std::streamsize>(chunk));
        written += chunk;
      }
    }
    ::sync();
    return root;
  }();
  return folder;
}

void runCopy(const fs::path& from, const fs::path& to) {
  std::string source = from.string();
  std::string target = to.string();
  char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"), source.data(), target.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) throw std::runtime_error("cp");
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("cp failed");
}

void removeAndSync(const fs::path& path) {
  fs::remove_all(path);
  ::sync();
}

void GameImport(benchmark::State& state) {
  const fs::path root = sourceFolder();
  const fs::path data = root / "data";
  for (auto _ : state) {
    state.PauseTiming();
    removeAndSync(data);
    state.ResumeTiming();
    veldrun::shell::importGameDirectory(veldrun::shell::AppData(data.string()), (root / "source").string());
  }
  removeAndSync(data);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

void GameImport_Baseline(benchmark::State& state) {
  const fs::path root = sourceFolder();
  const fs::path copy = root / "copy";
  for (auto _ : state) {
    state.PauseTiming();
    removeAndSync(copy);
    state.ResumeTiming();
    runCopy(root / "source", copy);
  }
  removeAndSync(copy);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTotalBytes));
}

BENCHMARK(GameImport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(GameImport_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The folder is removed when the program ends.
struct Cleanup {
  ~Cleanup() {
    std::error_code ignored;
    fs::remove_all(fs::temp_directory_path() / ("veldrun-import-bench-" + std::to_string(::getpid())),
                   ignored);
  }
} cleanup;

}  // namespace
