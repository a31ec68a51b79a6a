// Kills `veldrun mods install` with SIGKILL at many points of a real
// installation and checks what the next start finds: the mod as it was
// before, or as it was installed, whole (`mods verify` passes), never a
// mixture; and no work folder of the installer left over.
#include <signal.h>

#include <random>
#include <set>

#include "cli/mods/mods_command_fixture.h"
#include "support/file_fixtures.h"
#include "support/system_call_killer.h"

namespace veldrun::testing {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

class ModsInstallCrashTest : public ModsCommandTest {
 protected:
  void SetUp() override {
    std::mt19937 random(11);
    // Two versions that share names with different bytes, so a mixture shows.
    for (int which = 0; which < 2; ++which) {
      fs::path folder = source(which);
      writeFile(folder / "rules.ini", which == 0 ? "[General]\nVersion=old" : "[General]\nVersion=new");
      for (int i = 0; i < 16 + which * 6; ++i) {
        std::string bytes(20'000 + random() % 200'000, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        writeFile(folder / "Art" / ("unit" + std::to_string(i) + ".shp"), bytes);
      }
      trees_[which] = readTree(folder);
    }
  }

  fs::path source(int which) const { return dir_ / (which == 0 ? "old" : "new"); }
  std::vector<std::string> installCommand(int which) const {
    return veldrunCommand(data(), {"mods", "install", source(which).string(), "--name", "mod", "--replace"});
  }

  // Starts the program as the user would next time; which version is
  // installed (-1 for none), failing the test for anything else.
  int installedVersion() {
    nlohmann::json verified = veldrunJson({"mods", "verify", "mod"});
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(mods())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    if (!verified.value("ok", false)) {
      // A first installation killed midway is no mod: gone, or still marked as incomplete.
      EXPECT_TRUE(left == std::vector<std::string>{".ra2-import-lock"} ||
                  (left == std::vector<std::string>{".ra2-import-lock", "mod"} &&
                   fs::exists(mods() / "mod" / ".ra2-importing")))
          << verified.dump();
      return -1;
    }
    EXPECT_EQ(left, (std::vector<std::string>{".ra2-import-lock", "mod"}));
    Tree installed = installedFiles("mod");
    for (int which = 0; which < 2; ++which) {
      if (installed == trees_[which]) return which;
    }
    ADD_FAILURE() << "the installed mod is neither version";
    return -2;
  }

  void crashAndCheck(const std::string& point, const std::function<void(int target)>& kill) {
    SCOPED_TRACE(point);
    int target = installed_ == 0 ? 1 : 0;
    kill(target);
    int now = installedVersion();
    if (installed_ >= 0) {
      EXPECT_TRUE(now == installed_ || now == target) << now;
    }
    outcomes_.insert(now == target ? "new" : now == installed_ ? "old" : "none");
    installed_ = now;
  }

  Tree trees_[2];
  int installed_ = -1;
  std::set<std::string> outcomes_;
};

TEST_F(ModsInstallCrashTest, KilledAfterAnyLineOfOutput) {
  for (int line = 0; line < 10; ++line) {
    crashAndCheck("after line " + std::to_string(line), [&](int target) {
      ChildProcess child(installCommand(target));
      for (int seen = 0; seen <= line && child.readLine(); ++seen) {
      }
      child.kill(SIGKILL);
      child.wait();
    });
  }
  EXPECT_TRUE(outcomes_.contains("new"));
  EXPECT_TRUE(outcomes_.contains("old") || outcomes_.contains("none"));
}

// With strace the kill lands exactly on a chosen system call: spread over
// the whole installation, and on each move, removal and flush of the commit.
TEST_F(ModsInstallCrashTest, KilledAtChosenSystemCalls) {
  if (!SystemCallKiller::available()) GTEST_SKIP() << "strace cannot trace here";
  SystemCallKiller killer(dir_ / "trace.txt");
  // Two whole installations; the second, traced in full, tells where the installer's own calls begin.
  killer.run(installCommand(0));
  installed_ = installedVersion();
  ASSERT_EQ(installed_, 0);
  killer.run(installCommand(1));
  installed_ = installedVersion();
  ASSERT_EQ(installed_, 1);
  auto [first, count] = killer.callsFrom(source(1).string());
  ASSERT_LT(first, count);

  for (int step = 0; step <= 16; ++step) {
    size_t when = first + (count - first) * step / 16;
    crashAndCheck("system call " + std::to_string(when),
                  [&](int target) { killer.run(installCommand(target), "all", when); });
  }
  for (const char* call : {"renameat2", "renameat", "unlinkat", "fsync"}) {
    for (int when = 1; when <= 2; ++when) {
      crashAndCheck(std::string(call) + " #" + std::to_string(when),
                    [&](int target) { killer.run(installCommand(target), call, when); });
    }
  }
  EXPECT_EQ(outcomes_, (std::set<std::string>{"new", "old"}));
}

}  // namespace
}  // namespace veldrun::testing
