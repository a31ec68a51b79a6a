// A program started for a test, with its stdout and stderr read line by line,
// that the test may kill at any moment.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace veldrun::testing {

class ChildProcess {
 public:
  // Starts argv[0] (looked up in PATH) with `argv`; no shell is involved.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of output, or nullopt at the end.
  std::optional<std::string> readLine();
  void kill(int signal);
  // Waits for the end; the raw wait status.
  int wait();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string pending_;
  bool waited_ = false;
  int status_ = 0;
};

// Runs argv to the end; the exit code (-1 when killed) and all output.
struct Finished {
  int exitCode;
  std::string output;
};
Finished runToEnd(const std::vector<std::string>& argv);

}  // namespace veldrun::testing
