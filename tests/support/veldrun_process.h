// Running the veldrun executable from the shell's tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace veldrun::testing {

// veldrun --data-dir DATA followed by `arguments`.
std::vector<std::string> veldrunCommand(const std::filesystem::path& data,
                                        std::vector<std::string> arguments);

}  // namespace veldrun::testing
