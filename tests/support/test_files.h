// Writing and reading small files in tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veldrun::testing {

// Creates the parent folders as needed.
void writeTestFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file, or "" when it cannot be read.
std::string readTestFile(const std::filesystem::path& path);

}  // namespace veldrun::testing
