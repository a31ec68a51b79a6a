// Where tests find real files and where they may write.
#pragma once

#include <filesystem>
#include <optional>

namespace veldrun::testing {

// The real-file corpus ($VELDRUN_CORPUS, else ../shared/corpus beside the
// checkout), or nullopt when it is absent.
std::optional<std::filesystem::path> corpusDir();

// A fresh empty folder, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

 private:
  std::filesystem::path path_;
};

}  // namespace veldrun::testing

// Skips the current test when the corpus folder is absent; otherwise binds
// `var` to the corpus path.
#define VELDRUN_REQUIRE_CORPUS(var)                                 \
  auto var##Optional = ::veldrun::testing::corpusDir();             \
  if (!var##Optional) GTEST_SKIP() << "real-file corpus is absent"; \
  const std::filesystem::path var = *var##Optional
