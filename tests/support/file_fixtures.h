// Small on-disk fixtures for tests: files, sparse files, a
// minimal game folder and reading a tree back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"

namespace veldrun::testing {

// Like writeTestFile (support/test_files.h), but a fixture that cannot be
// written fails the test at once.
void writeFile(const std::filesystem::path& path, std::string_view content);
// A file of `size` bytes that occupies no disk space.
void writeSparseFile(const std::filesystem::path& path, uint64_t size);

// The three archives every game folder needs, each holding `tag` + its name.
void writeGameFiles(const std::filesystem::path& folder, std::string_view tag = "");

// Every regular file below `root`: relative path ("/" separators) → content.
std::map<std::string, std::string> readTree(const std::filesystem::path& root);

// Every file, folder and link below `root` (folders as path + "/", links as
// "(link)", files with their bytes), so any change at all shows.
std::map<std::string, std::string> snapshotTree(const std::filesystem::path& root);

// The names in `folder` in the order the system lists them.
std::vector<std::string> listingOrder(const std::filesystem::path& folder);

}  // namespace veldrun::testing
