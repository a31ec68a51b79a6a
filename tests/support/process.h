// Runs a program for tests that check a whole command.
#pragma once

#include <string>

namespace veldrun::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs `commandLine` through /bin/sh (tests build the line themselves).
ProcessResult runCommand(const std::string& commandLine);

}  // namespace veldrun::testing
