/*
 * Guards a data folder with an exclusive flock on a file inside it; the lock lasts while the
 * descriptor kept in the returned AppDataLock stays open.
 */
#include "shell/app_data_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include "shell/files/os_error.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

AppDataLock AppDataLock::acquire(const std::string& folder) {
  const std::string path = folder + "/" + kAppDataLockName;
  // O_CLOEXEC keeps programs started by exec from inheriting the descriptor and prolonging the
  // lock.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd) failWithOsError("Could not lock the app data folder: ", lastOsError());
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      throw AppDataInUseError("Another Veldrun process is using the app data folder " + folder +
                              "; close it and try again.");
    }
    failWithOsError("Could not lock the app data folder: ", lastOsError());
  }
  return AppDataLock(std::move(fd));
}

}  // namespace veldrun::shell
