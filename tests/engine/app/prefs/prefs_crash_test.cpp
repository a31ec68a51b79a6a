// Kills `veldrun prefs set` with SIGKILL at each system call of writing the
// preferences file and checks that the next start reads the old preferences
// or the new ones, whole, and finds no left-over temporary file.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <set>

#include "common/log.h"
#include "engine/app/prefs/local_prefs.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun::app {
namespace {

namespace fs = std::filesystem;

std::string setCommand(const fs::path& data, const std::string& value, const std::string& strace) {
  return fmt::format("ASAN_OPTIONS=detect_leaks=0 {} '{}' --data-dir '{}' prefs set _r_lastMap {} 2>&1",
                     strace, VELDRUN_EXECUTABLE, data.string(), value);
}

// One system call of a traced run: its name and which call of that name it is
// (strace counts each name on its own).
struct SystemCall {
  std::string name;
  int ordinal;
};

// The calls of writing the preferences: from creating the temporary file to
// flushing the folder after the rename.
std::vector<SystemCall> writingCalls(const fs::path& trace) {
  std::ifstream lines(trace);
  std::map<std::string, int> seen;
  std::vector<SystemCall> calls;
  bool writing = false;
  for (std::string line; std::getline(lines, line);) {
    const size_t paren = line.find('(');
    if (line.starts_with("---") || line.starts_with("+++") || paren == std::string::npos) continue;
    const std::string name = line.substr(0, paren);
    const int ordinal = ++seen[name];
    if (line.find(".preferences.json.writing-") != std::string::npos) writing = true;
    if (!writing) continue;
    calls.push_back({name, ordinal});
    if (name == "fsync" && calls.size() > 4) break;
  }
  return calls;
}

TEST(PreferencesCrash, KilledWhileWritingLeavesTheOldOrTheNewFile) {
  if (testing::runCommand("strace -o /dev/null true").exitCode != 0)
    GTEST_SKIP() << "strace cannot trace here";
  testing::TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  ASSERT_EQ(testing::runCommand(setCommand(data, "old.map", "")).exitCode, 0);
  const fs::path trace = dir / "trace.txt";
  ASSERT_EQ(testing::runCommand(setCommand(data, "new.map", "strace -o '" + trace.string() + "'")).exitCode,
            0);
  const std::vector<SystemCall> calls = writingCalls(trace);
  ASSERT_GE(calls.size(), 5u) << "the write was not found in the trace";

  std::set<std::string> outcomes;
  for (const SystemCall& call : calls) {
    SCOPED_TRACE(fmt::format("killed at {} #{}", call.name, call.ordinal));
    ASSERT_EQ(testing::runCommand(setCommand(data, "old.map", "")).exitCode, 0);
    testing::runCommand(setCommand(
        data, "new.map",
        fmt::format("strace -o /dev/null -e inject={}:signal=SIGKILL:when={}", call.name, call.ordinal)));
    LogCapture log;
    const LocalPrefs prefs(data / kPreferencesFile);
    EXPECT_EQ(log.count(LogLevel::Warn), 0u);
    const std::optional<std::string> value = prefs.get("_r_lastMap");
    ASSERT_TRUE(value == "old.map" || value == "new.map") << value.value_or("(none)");
    outcomes.insert(*value);
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find(".writing-"), std::string::npos) << entry.path();
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{"old.map", "new.map"}));
}

}  // namespace
}  // namespace veldrun::app
