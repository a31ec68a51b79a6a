/*
 * Starts a program with stdout and stderr joined in one pipe and hands the output back by line.
 * The destructor kills and reaps a child nobody waited for, so a test that ends early leaves no
 * process behind. runToEnd reads all output before it waits; in the other order a child that
 * filled the pipe would block and never exit.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace veldrun::testing {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  // A program that reads its input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int failed = ::posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // The parent's write end is closed just before, because read() reports the end only when no
  // write end is open.
  output_ = pipeFds[0];
  if (failed != 0) throw std::runtime_error("could not start " + argv.front());
}

ChildProcess::~ChildProcess() {
  if (!waited_) {
    kill(SIGKILL);
    wait();
  }
  if (output_ >= 0) ::close(output_);
}

std::optional<std::string> ChildProcess::readLine() {
  while (true) {
    size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    char buffer[4096];
    ssize_t n = ::read(output_, buffer, sizeof buffer);
    // A read error counts as the end too. Text left without a final newline is returned as a last
    // line.
    if (n <= 0) {
      if (pending_.empty()) return std::nullopt;
      std::string line = std::move(pending_);
      pending_.clear();
      return line;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::kill(int signal) {
  // Once the child is reaped the system may give its pid to another process, so no signal is sent
  // after that.
  if (!waited_) ::kill(pid_, signal);
}

int ChildProcess::wait() {
  if (!waited_) {
    // A signal can interrupt waitpid, so it is retried; later calls return the stored status.
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    waited_ = true;
  }
  return status_;
}

Finished runToEnd(const std::vector<std::string>& argv) {
  ChildProcess child(argv);
  Finished finished{-1, {}};
  while (std::optional<std::string> line = child.readLine()) finished.output += *line + "\n";
  int status = child.wait();
  finished.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return finished;
}

}  // namespace veldrun::testing
