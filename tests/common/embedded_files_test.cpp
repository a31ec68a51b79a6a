/*
 * Compares the files under res with the copies built into the program, in both directions: each
 * file on disk must be embedded with the same bytes, and the equal counts rule out embedded
 * extras.
 */
#include "common/embedded_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace veldrun {
namespace {

TEST(EmbeddedFiles, EveryResFileIsCompiledInByteForByte) {
  // VELDRUN_SOURCE_DIR must be set in the environment.
  std::filesystem::path res = std::filesystem::path(std::getenv("VELDRUN_SOURCE_DIR")) / "res";
  size_t seen = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(res)) {
    if (!entry.is_regular_file()) continue;
    std::string relative = std::filesystem::relative(entry.path(), res).generic_string();
    // Skips hidden files, and files in hidden folders, at the top level and deeper down.
    if (relative.front() == '.' || relative.find("/.") != std::string::npos) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::optional<std::string> embedded = readEmbeddedText(relative);
    ASSERT_TRUE(embedded.has_value()) << relative;
    EXPECT_EQ(*embedded, content.str()) << relative;
    ++seen;
  }
  EXPECT_EQ(seen, embeddedFileTable().size());
  EXPECT_FALSE(findEmbeddedFile("no/such/file").has_value());
}

}  // namespace
}  // namespace veldrun
