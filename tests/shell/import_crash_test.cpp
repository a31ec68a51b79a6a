// Kills `veldrun import-game` with SIGKILL at many points of a real import
// and checks after each that the next start finds one whole import (the old
// one or the new one), never a mixture.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "shell/game_import/game_manifest.h"
#include "support/child_process.h"
#include "support/file_fixtures.h"
#include "support/system_call_killer.h"
#include "support/test_paths.h"
#include "support/veldrun_process.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;
using testing::veldrunCommand;
using Tree = std::map<std::string, std::string>;

class ImportCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(7);
    // Two imports that share names with different bytes, so a mixture shows.
    for (int which = 0; which < 2; ++which) {
      fs::path folder = source(which) / "RA2";
      testing::writeGameFiles(folder, which == 0 ? "old " : "new ");
      for (int i = 0; i < 24 + which * 8; ++i) {
        std::string bytes(2000 + random() % 150'000, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        testing::writeFile(folder / "Art" / ("unit" + std::to_string(i) + ".shp"), bytes);
      }
      trees_[which] = testing::readTree(folder);
    }
    ASSERT_EQ(testing::runToEnd(importCommand(0)).exitCode, 0);
  }

  fs::path data() const { return dir_ / "data"; }
  fs::path source(int which) const { return dir_ / ("source" + std::to_string(which)); }
  std::vector<std::string> importCommand(int which) const {
    return veldrunCommand(data(), {"import-game", source(which).string()});
  }

  // Starts the program as the user would next time and returns which source
  // the committed import is; fails the test unless it is one of them, whole.
  int committedImport() {
    testing::Finished status = testing::runToEnd(veldrunCommand(data(), {"status", "--json"}));
    EXPECT_EQ(status.exitCode, 0) << status.output;
    for (const auto& entry : fs::directory_iterator(data())) {
      std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "gameres" || name == "ra2-mod-imports" || name == ".veldrun.lock") << name;
    }
    Tree stored = testing::readTree(data() / "gameres");
    std::optional<shell::GameManifest> manifest = shell::parseManifest(stored["manifest.json"]);
    if (!manifest) {
      ADD_FAILURE() << "no readable manifest";
      return -1;
    }
    stored.erase("manifest.json");
    Tree listed;
    for (const shell::ManifestEntry& entry : manifest->files) {
      listed[entry.path] = stored.contains(entry.path) ? stored[entry.path] : "(missing)";
      EXPECT_EQ(listed[entry.path].size(), entry.size) << entry.path;
    }
    EXPECT_EQ(listed, stored) << "the files on disk are not the manifest's";
    for (int which = 0; which < 2; ++which) {
      if (stored == trees_[which]) {
        std::string json =
            status.output.substr(status.output.rfind('{', status.output.find("\"appDataFolder\"")));
        nlohmann::json reported = nlohmann::json::parse(json);
        EXPECT_EQ(reported["gameResources"]["generation"], manifest->generation);
        return which;
      }
    }
    ADD_FAILURE() << "the import is neither the old nor the new one";
    return -1;
  }

  // Imports the other source under `kill`, then checks the next start.
  void crashAndCheck(const std::string& point, const std::function<void(int target)>& kill) {
    SCOPED_TRACE(point);
    int target = 1 - committed_;
    kill(target);
    int now = committedImport();
    EXPECT_TRUE(now == committed_ || now == target);
    outcomes_.insert(now == target ? "new" : "old");
    if (now >= 0) committed_ = now;
  }

  testing::TempDir dir_;
  Tree trees_[2];
  int committed_ = 0;
  std::set<std::string> outcomes_;
};

TEST_F(ImportCrashTest, KilledAfterAnyLineOfOutput) {
  for (int line = 0; line < 40; ++line) {
    crashAndCheck("after line " + std::to_string(line), [&](int target) {
      testing::ChildProcess child(importCommand(target));
      for (int seen = 0; seen <= line && child.readLine(); ++seen) {
      }
      child.kill(SIGKILL);
      child.wait();
    });
  }
  EXPECT_EQ(outcomes_, (std::set<std::string>{"new", "old"}));
}

// With strace the kill lands exactly on a chosen system call: spread over the
// whole import, and on each rename and removal of the commit.
TEST_F(ImportCrashTest, KilledAtChosenSystemCalls) {
  if (!testing::SystemCallKiller::available()) GTEST_SKIP() << "strace cannot trace here";
  testing::SystemCallKiller killer(dir_ / "trace.txt");
  // A full traced import tells where the import's own calls begin.
  killer.run(importCommand(1));
  committed_ = committedImport();
  auto [first, count] = killer.callsFrom(source(1).string());
  ASSERT_LT(first, count);

  for (int step = 0; step <= 30; ++step) {
    size_t when = first + (count - first) * step / 30;
    crashAndCheck("system call " + std::to_string(when),
                  [&](int target) { killer.run(importCommand(target), "all", when); });
  }
  for (const char* call : {"rename", "unlinkat", "rmdir"}) {
    for (int when = 1; when <= 3; ++when) {
      crashAndCheck(std::string(call) + " #" + std::to_string(when),
                    [&](int target) { killer.run(importCommand(target), call, when); });
    }
  }
  EXPECT_EQ(outcomes_, (std::set<std::string>{"new", "old"}));
}

}  // namespace
}  // namespace veldrun
