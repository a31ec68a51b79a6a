// Killing a command with SIGKILL exactly at a chosen system call, with
// strace's fault injection: the crash tests of imports and installations.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::testing {

class SystemCallKiller {
 public:
  explicit SystemCallKiller(std::filesystem::path traceFile) : trace_(std::move(traceFile)) {}

  // Whether strace can trace on this machine.
  static bool available();

  // Runs `command` to its end under strace; with `call` ("all" for any) it is
  // killed at the `when`-th such call.
  void run(const std::vector<std::string>& command, std::string_view call = {}, size_t when = 0) const;

  // Of the last run's trace: the number of the first call that names
  // `marker` (where the command's own work begins), and of all calls.
  struct Span {
    size_t first = 0;
    size_t count = 0;
  };
  Span callsFrom(std::string_view marker) const;

 private:
  std::filesystem::path trace_;
};

}  // namespace veldrun::testing
