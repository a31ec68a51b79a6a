// Rewriting a file stored in parts is atomic as a whole: a failure midway,
// or the program killed at any rename or removal of the switch, leaves the
// old file or the new one once storage is opened again, never a mixture,
// and no temporary file behind.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "engine/storage/engine_storage.h"
#include "engine/storage/real_file_system_dir.h"
#include "engine/storage/storage_errors.h"
#include "support/process.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPartSize = 4;
const std::string kOld = "AAAABBBBCCCCDDDDEE";  // five parts
const std::string kNew = "xxxxyyyyzz";          // three parts

std::string readBack(const fs::path& folder) {
  return RealFileSystemDir(folder, false, kPartSize).getRawFile("big.mix").readAsString();
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> partNames(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back(fmt::format("big.mix.part{:03}", i));
  return names;
}

TEST(MultiPartWrite, ASourceThatEndsInALaterPartLeavesTheOldParts) {
  testing::TempDir temp;
  RealFileSystemDir dir(temp.path(), false, kPartSize);
  dir.writeFile(VirtualFile::fromBytes(std::string_view(kOld), "big.mix"));
  // Ends in the third part: the first two new parts were complete.
  auto endsEarly = [](uint64_t offset, std::span<uint8_t> out) -> size_t {
    if (offset >= 9) return 0;
    const size_t n = std::min<size_t>(out.size(), 9 - offset);
    std::memcpy(out.data(), kNew.data() + offset, n);
    return n;
  };
  EXPECT_THROW(dir.writeStream("big.mix", kNew.size(), endsEarly), IOError);
  EXPECT_EQ(readBack(temp.path()), kOld);
  EXPECT_EQ(namesIn(temp.path()), partNames(5));
}

// Run by the test below as a child process, killed at a chosen system call.
TEST(MultiPartWrite, DISABLED_RewriteForTheCrashTest) {
  const char* folder = std::getenv("VELDRUN_REWRITE_FOLDER");
  ASSERT_NE(folder, nullptr);
  RealFileSystemDir(folder, false, kPartSize)
      .writeFile(VirtualFile::fromBytes(std::string_view(kNew), "big.mix"));
}

TEST(MultiPartWrite, KilledAtAnyRenameOrRemovalTheNextStartHasOneWholeFile) {
  if (testing::runCommand("strace -o /dev/null true").exitCode != 0)
    GTEST_SKIP() << "strace cannot trace here";
  testing::TempDir temp;
  std::set<std::string> outcomes;
  for (const char* call : {"rename", "unlink", "unlinkat"}) {
    for (int when = 1;; ++when) {
      SCOPED_TRACE(fmt::format("killed at {} #{}", call, when));
      const fs::path data = temp / fmt::format("{}-{}", call, when);
      fs::create_directories(data / "storage");
      RealFileSystemDir(data / "storage", false, kPartSize)
          .writeFile(VirtualFile::fromBytes(std::string_view(kOld), "big.mix"));
      const testing::ProcessResult child = testing::runCommand(fmt::format(
          "VELDRUN_REWRITE_FOLDER='{}' strace -f -o /dev/null -e inject={}:signal=SIGKILL:when={} "
          "/proc/{}/exe --gtest_also_run_disabled_tests "
          "--gtest_filter=MultiPartWrite.DISABLED_RewriteForTheCrashTest",
          (data / "storage").string(), call, when, ::getpid()));
      openEngineStorage(data);
      const std::string content = readBack(data / "storage");
      EXPECT_TRUE(content == kOld || content == kNew) << content;
      outcomes.insert(content == kNew ? "new" : "old");
      EXPECT_EQ(namesIn(data / "storage"), partNames(content == kNew ? 3 : 5));
      if (child.exitCode == 0 || when > 12) break;  // the rewrite ran past every such call
    }
  }
  EXPECT_EQ(outcomes, (std::set<std::string>{"new", "old"}));
}

TEST(MultiPartWrite, OpeningStorageRemovesTemporariesOfWritesThatNeverFinished) {
  testing::TempDir data;
  const fs::path storage = data / "storage";
  testing::writeTestFile(storage / "maps" / ".custom.map.writing-0123456789abcdef", "half a map");
  testing::writeTestFile(storage / "maps" / "custom.map", "the map");
  testing::writeTestFile(storage / ".ra2.mix.part001.writing-00000000deadbeef", "part");
  testing::writeTestFile(storage / ".profile.writing-later", "not one of ours");
  openEngineStorage(data.path());
  EXPECT_EQ(namesIn(storage), (std::vector<std::string>{".profile.writing-later", "maps"}));
  EXPECT_EQ(namesIn(storage / "maps"), std::vector<std::string>{"custom.map"});
}

}  // namespace
}  // namespace veldrun
