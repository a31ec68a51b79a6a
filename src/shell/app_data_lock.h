// One Veldrun process at a time per application-data folder: start-up
// housekeeping clears staging folders and mod imports, which must never hit
// the live imports of another running process.
#pragma once

#include <string>

#include "shell/files/unique_fd.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

inline constexpr const char* kAppDataLockName = ".veldrun.lock";

// Another running Veldrun holds the folder.
VELDRUN_DEFINE_ERROR(AppDataInUseError, ShellError, "");

class AppDataLock {
 public:
  // Takes the lock of `folder` (which must exist). Throws AppDataInUseError
  // when another process holds it, ShellError when it cannot be taken. The system
  // drops the lock when the process ends, however it ends.
  static AppDataLock acquire(const std::string& folder);

 private:
  explicit AppDataLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

}  // namespace veldrun::shell
