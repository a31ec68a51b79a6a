/*
 * Puts the executable first and the data directory option next, then appends the caller's
 * arguments unchanged and in order.
 */
#include "support/veldrun_process.h"

namespace veldrun::testing {

std::vector<std::string> veldrunCommand(const std::filesystem::path& data,
                                        std::vector<std::string> arguments) {
  std::vector<std::string> argv = {VELDRUN_EXECUTABLE, "--data-dir", data.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

}  // namespace veldrun::testing
