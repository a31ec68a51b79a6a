// How the demo folder imports: through the engine's own importer (music and
// splash image taken out), and from the command line.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "common/log.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/data/mix/mix_file.h"
#include "engine/data/mix/mix_hash.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/content/rules_content.h"
#include "engine/storage/game_res_importer.h"
#include "engine/storage/real_file_system_dir.h"
#include "support/process.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun::demo {
namespace {

namespace fs = std::filesystem;

// Writes the demo to one folder, imports it into a second one, and then starts an engine on the
// second alone, so the rules load only if the import carried over what they need.
TEST(DemoContentFolder, ImportsThroughTheEnginesOwnImporter) {
  testing::TempDir data;
  const fs::path demo = data.path() / "demo";
  writeDemoFolder(generateDemoContent(WorkerPool::shared()), demo);
  fs::create_directories(data.path() / "storage");
  // Capturing starts after the demo is generated, so the exact list compared below holds the
  // import's messages. Any further warning there fails the test.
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
  // Storage has to be attached before the game resources are mounted, and the rules are read
  // through that mounted engine.
  engine.initRfs(std::make_shared<RealFileSystemDir>(data.path() / "storage"));
  mountGameResources(engine, gameProfile("ra2"));
  rules::EngineContentSource source(engine);
  rules::RulesContent content;
  content.loadRules(source);
  EXPECT_EQ(content.getMpModes().getAll().size(), 9u);
}

// The first command starts on an empty data folder and must report an import made just now. The
// second reuses the folder that the first one filled and checks the plain text form.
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
  // The order counts too: the summary must list the maps as two, four and eight players.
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

TEST(DemoContentCommand, ADamagedArchiveMemberIsSkippedAndTheStartGoesOn) {
  testing::TempDir temp;
  const fs::path game = temp / "game";
  // Each call truncates the stderr file, so it only ever holds the messages of the latest command.
  // The warnings read further down therefore belong to `content summary`, not to the import.
  const auto veldrun = [&](const std::string& arguments) {
    return testing::runCommand(fmt::format("('{}' --data-dir '{}' {} 2>'{}')", VELDRUN_EXECUTABLE,
                                           (temp / "data").string(), arguments, (temp / "stderr").string()));
  };
  ASSERT_EQ(veldrun("demo-content '" + game.string() + "'").exitCode, 0);
  fs::remove(game / std::string(kDemoMarkerFile));  // the user's own game, not the demo
  // Point the map list of the multiplayer archive past the archive's end.
  std::vector<uint8_t> multi;
  {
    // The inner scope closes this stream before the same file is opened for writing below.
    std::ifstream in(game / "multi.mix", std::ios::binary);
    multi.assign(std::istreambuf_iterator<char>(in), {});
  }
  const MixFile probe{DataStream(multi)};
  // The byte position computed below is right only for this layout, so any other must stop the
  // test.
  ASSERT_EQ(probe.layout(), MixLayout::Plain);
  const auto damaged = std::find_if(probe.entries().begin(), probe.entries().end(),
                                    [](const MixEntry& e) { return e.hash == hashFilename("missions.pkt"); });
  ASSERT_NE(damaged, probe.entries().end());
  // Ten bytes come before the index, and each entry takes 12. For the third entry the position is
  // 10 + 24 + 8 + 3 = 45, the last byte of that entry. As the high byte of a little-endian 32-bit
  // number, 0x7F makes it at least 2,130,706,432, far more than the archive holds.
  multi[4 + 6 + 12 * static_cast<size_t>(damaged - probe.entries().begin()) + 8 + 3] = 0x7F;
  std::ofstream(game / "multi.mix", std::ios::binary)
      .write(reinterpret_cast<const char*>(multi.data()), static_cast<std::streamsize>(multi.size()));

  // The import itself must accept the damaged archive; the warning is looked for at the later
  // start.
  ASSERT_EQ(veldrun("import-game '" + game.string() + "'").exitCode, 0);
  const testing::ProcessResult start = veldrun("content summary --json");
  const std::string warnings = testing::readTestFile(temp / "stderr");
  ASSERT_EQ(start.exitCode, 0) << start.output << warnings;
  const nlohmann::json summary = nlohmann::json::parse(start.output);
  // The infantry count matches the undamaged demo, so losing this one member leaves the rules
  // intact.
  EXPECT_EQ(summary["objects"]["infantry"], 4);
  EXPECT_NE(warnings.find("lies outside the archive"), std::string::npos) << warnings;
}

}  // namespace
}  // namespace veldrun::demo
