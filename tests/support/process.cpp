/*
 * Runs a shell command through a pipe and collects its output and exit code.
 */
#include "support/process.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace veldrun::testing {

ProcessResult runCommand(const std::string& commandLine) {
  ProcessResult result;
  std::string command = commandLine + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  // Reading to the end before pclose keeps a talkative child from blocking on a full pipe.
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  int status = ::pclose(pipe);
  // A shell ended by a signal has no exit status, so it reports -1, as a failed popen does.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace veldrun::testing
