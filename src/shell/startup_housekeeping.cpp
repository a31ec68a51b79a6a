/*
 * Readies the application data folder for a run and hands its lock to the caller.
 */
#include "shell/startup_housekeeping.h"

#include "shell/files/no_follow.h"
#include "shell/game_import/game_import.h"
#include "shell/mod_import/mod_import.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

AppDataLock runStartupHousekeeping(const AppData& appData) {
  const std::string folder = appData.folder();
  if (std::error_code error = createFolders(folder)) throw ShellError(error.message());
  // Taken before recovery and clearing, so both change the data under the lock; if either throws,
  // the local lock is destroyed on the way out.
  AppDataLock lock = AppDataLock::acquire(folder);
  recoverGameImport(appData);
  clearModImports(appData);
  return lock;
}

}  // namespace veldrun::shell
