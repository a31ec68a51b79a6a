// How long the start-up takes on an imported game, as every start after the
// first one meets it (imported, seeded): the demo content alone, and with
// 600 MB of extra archives beside it, about the size of a real installation.
// The time is the whole one start-up sequence, without a window.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/app/startup/content_start.h"
#include "engine/data/mix/mix_writer.h"
#include "shell/command_dispatcher.h"
#include "shell/startup_housekeeping.h"

namespace {

namespace fs = std::filesystem;
using veldrun::WorkerPool;

constexpr size_t kMemberBytes = 1 << 20;

// A data folder whose imported game is the demo content with `paddingMb`
// megabytes of extra archives (expandNN.mix, mounted by every start), already
// seeded into storage; removed at exit.
class ImportedGame {
 public:
  explicit ImportedGame(int paddingMb) {
    std::string pattern = (fs::temp_directory_path() / "veldrun-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const fs::path game = root_ / "game";
    veldrun::demo::writeDemoFolder(veldrun::demo::generateDemoContent(WorkerPool::shared()), game);
    fs::remove(game / std::string(veldrun::demo::kDemoMarkerFile));  // played as the user's own game
    std::mt19937 random(1);
    for (int archive = 0, left = paddingMb; left > 0; ++archive) {
      veldrun::MixWriter writer;
      std::vector<uint8_t> bytes(kMemberBytes);
      for (int member = 0; member < 300 && left > 0; ++member, --left) {
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        writer.addWithHash(random(), bytes);
      }
      const std::vector<uint8_t> mix = writer.write();
      std::ofstream(game / ("expand" + std::to_string(90 + archive) + ".mix"), std::ios::binary)
          .write(reinterpret_cast<const char*>(mix.data()), static_cast<std::streamsize>(mix.size()));
    }
    appData_ = std::make_unique<veldrun::shell::AppData>((root_ / "data").string());
    fs::create_directories(root_ / "data");
    lock_.emplace(veldrun::shell::runStartupHousekeeping(*appData_));
    const veldrun::shell::CommandDispatcher commands(*appData_, WorkerPool::shared());
    commands.invoke(veldrun::shell::kImportGameDirectoryCommand, {{"sourcePath", game.string()}});
    fs::remove_all(game);
    veldrun::app::ContentStart::run(*appData_, WorkerPool::shared());  // the first start seeds
  }
  ~ImportedGame() {
    lock_.reset();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const veldrun::shell::AppData& appData() const { return *appData_; }

 private:
  fs::path root_;
  std::unique_ptr<veldrun::shell::AppData> appData_;
  std::optional<veldrun::shell::AppDataLock> lock_;
};

ImportedGame& importedGame(int paddingMb) {
  static std::map<int, std::unique_ptr<ImportedGame>> games;
  std::unique_ptr<ImportedGame>& game = games[paddingMb];
  if (!game) game = std::make_unique<ImportedGame>(paddingMb);
  return *game;
}

void StartOnImportedGame(benchmark::State& state) {
  const ImportedGame& game = importedGame(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<veldrun::app::ContentStart> started =
        veldrun::app::ContentStart::run(game.appData(), WorkerPool::shared());
    benchmark::DoNotOptimize(started.get());
  }
  state.SetLabel(state.range(0) == 0 ? "demo content" : std::to_string(state.range(0)) + " MB more archives");
}
BENCHMARK(StartOnImportedGame)->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
