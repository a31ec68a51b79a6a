// Running another program by its argument list (never through a shell) and
// collecting what it printed.
#pragma once

#include <string>
#include <vector>

namespace veldrun::platform {

struct ProgramResult {
  int exitCode = -1;   // -1 when it could not start or did not exit normally
  std::string output;  // its standard output
};

ProgramResult runProgram(const std::vector<std::string>& argv);

// Whether `name` is an executable found in PATH.
bool programExists(const std::string& name);

}  // namespace veldrun::platform
