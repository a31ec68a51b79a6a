// Every fuzz target reads its own seeds without refusing them, and every
// input the fuzzer once crashed on (tests/fuzz/inputs/TARGET/) is read or
// refused with the reader's own error, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "fuzz/fuzz_target.h"
#include "support/test_files.h"

namespace veldrun {
namespace {

namespace fs = std::filesystem;

fs::path savedInputs() {
  const char* source = std::getenv("VELDRUN_SOURCE_DIR");
  return fs::path(source ? source : ".") / "tests" / "fuzz" / "inputs";
}

TEST(FuzzTargets, SeedsAreValidFilesOfTheirFormat) {
  ASSERT_FALSE(fuzz::registeredTargets().empty());
  std::set<std::string> names;
  for (const fuzz::FuzzTarget& target : fuzz::registeredTargets()) {
    EXPECT_TRUE(names.insert(target.name).second) << "two targets named " << target.name;
    const std::vector<fuzz::Bytes> seeds = target.seeds();
    EXPECT_FALSE(seeds.empty()) << target.name;
    for (size_t i = 0; i < seeds.size(); ++i) {
      EXPECT_NO_THROW(target.read(seeds[i])) << target.name << " seed " << i;
    }
  }
}

TEST(FuzzTargets, SavedFindsStayHarmless) {
  if (!fs::is_directory(savedInputs())) return;
  for (const auto& folder : fs::directory_iterator(savedInputs())) {
    const fuzz::FuzzTarget* target = fuzz::findTarget(folder.path().filename().string());
    ASSERT_NE(target, nullptr) << "no fuzz target named " << folder.path().filename();
    for (const auto& input : fs::directory_iterator(folder.path())) {
      const std::string bytes = testing::readTestFile(input.path());
      SCOPED_TRACE(input.path().string());
      fuzz::runOne(*target, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
  }
}

}  // namespace
}  // namespace veldrun
