/*
 * Locates the corpus folder and manages temporary folders for tests.
 */
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <stdexcept>

namespace veldrun::testing {

std::optional<std::filesystem::path> corpusDir() {
  std::filesystem::path dir;
  // An empty variable counts as unset and falls back to the default folder.
  if (const char* env = std::getenv("VELDRUN_CORPUS"); env && *env) {
    dir = env;
  } else {
    dir = VELDRUN_DEFAULT_CORPUS_DIR;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  return std::filesystem::canonical(dir, ec);
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veldrun-test-XXXXXX").string();
  // mkdtemp creates the folder and replaces the X's in the string itself, so `pattern` then holds
  // the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace veldrun::testing
