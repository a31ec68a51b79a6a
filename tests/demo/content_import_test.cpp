// How the demo folder imports: through the engine's own importer (music and
// splash image taken out), and from the command line.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/content/rules_content.h"
#include "engine/storage/game_res_importer.h"
#include "engine/storage/real_file_system_dir.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun::demo {
namespace {

namespace fs = std::filesystem;

TEST(DemoContentFolder, ImportsThroughTheEnginesOwnImporter) {
  testing::TempDir data;
  const fs::path demo = data.path() / "demo";
  writeDemoFolder(generateDemoContent(WorkerPool::shared()), demo);
  fs::create_directories(data.path() / "storage");
  LogCapture logs;
  GameResImporter(RealFileSystemDir(data.path() / "storage")).importFolder(demo);
  // The theme archive became music, ra2.mix gave the splash image; the
  // folder has no menu video, which only warns.
  for (const char* track : {"veldmenu.mp3", "veldbatl.mp3", "veldmrch.mp3"})
    EXPECT_TRUE(fs::is_regular_file(data.path() / "storage/music" / track)) << track;
  EXPECT_TRUE(fs::is_regular_file(data.path() / "storage/glsl.png"));
  EXPECT_FALSE(fs::exists(data.path() / "storage/theme.mix"));
  EXPECT_EQ(logs.lines(LogLevel::Warn),
            std::vector<std::string>{"[GameRes] No menu video found; the menu shows without it."});

  Engine engine;
  engine.initRfs(std::make_shared<RealFileSystemDir>(data.path() / "storage"));
  mountGameResources(engine, gameProfile("ra2"));
  rules::EngineContentSource source(engine);
  rules::RulesContent content;
  content.loadRules(source);
  EXPECT_EQ(content.getMpModes().getAll().size(), 9u);
}

TEST(DemoContentCommand, SummaryRunsWithNoGameData) {
  testing::TempDir data;
  const testing::ProcessResult json =
      testing::runCommand(fmt::format("'{}' --data-dir '{}' --log-level error content summary --json",
                                      VELDRUN_EXECUTABLE, data.path().string()));
  ASSERT_EQ(json.exitCode, 0) << json.output;
  const nlohmann::json summary = nlohmann::json::parse(json.output);
  EXPECT_TRUE(summary["import"]["importedNow"].get<bool>());
  EXPECT_EQ(summary["objects"]["infantry"], 4);
  std::vector<int> players;
  for (const auto& map : summary["maps"]) players.push_back(map["players"]);
  EXPECT_EQ(players, (std::vector<int>{2, 4, 8}));

  const testing::ProcessResult text = testing::runCommand(fmt::format(
      "'{}' --data-dir '{}' --log-level error content summary", VELDRUN_EXECUTABLE, data.path().string()));
  ASSERT_EQ(text.exitCode, 0) << text.output;
  for (const char* line :
       {"Game import: the demo content", "Maps (3):", "  Ridgeway (2) - 2 players - Battle",
        "  Crossroads (2-4) - 4 players", "  Highland Circle (2-8) - 8 players"}) {
    EXPECT_NE(text.output.find(line), std::string::npos) << line << " in\n" << text.output;
  }
}

}  // namespace
}  // namespace veldrun::demo
