/*
 * Runs commands under strace, which writes a trace file and can kill the command at a chosen call;
 * the trace is then read back to find where a marker first appears.
 */
#include "support/system_call_killer.h"

#include <fstream>

#include "support/child_process.h"

namespace veldrun::testing {

bool SystemCallKiller::available() {
  return runToEnd({"strace", "-o", "/dev/null", "true"}).exitCode == 0;
}

void SystemCallKiller::run(const std::vector<std::string>& command, std::string_view call,
                           size_t when) const {
  // Without -f, strace follows only the command's own process, not its children.
  std::vector<std::string> argv = {"strace", "-o", trace_.string()};
  // An empty `call` injects nothing, giving a full trace to measure.
  if (!call.empty()) {
    argv.push_back("-e");
    argv.push_back("inject=" + std::string(call) + ":signal=SIGKILL:when=" + std::to_string(when));
  }
  argv.insert(argv.end(), command.begin(), command.end());
  runToEnd(argv);
}

SystemCallKiller::Span SystemCallKiller::callsFrom(std::string_view marker) const {
  std::vector<std::string> calls;
  std::ifstream lines(trace_);
  for (std::string line; std::getline(lines, line);) calls.push_back(line);
  // Counts from 0, and ends equal to `count` when no line names the marker.
  size_t first = 0;
  while (first < calls.size() && calls[first].find(marker) == std::string::npos) ++first;
  return {first, calls.size()};
}

}  // namespace veldrun::testing
