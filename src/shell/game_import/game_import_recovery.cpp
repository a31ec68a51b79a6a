// Start-up recovery of an interrupted game import (declared in game_import.h).
#include <fcntl.h>

#include <algorithm>
#include <functional>

#include "common/log.h"
#include "common/text.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/game_import/game_import.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

// The set-aside previous imports in the app data folder, newest first.
std::vector<std::string> previousImports(const std::string& appFolder) {
  // Opening with O_DIRECTORY makes a non-folder fail here. The open error is taken on the next
  // line, before another call can change errno.
  UniqueFd folder(::open(appFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::error_code error = folder ? std::error_code() : lastOsError();
  std::vector<std::string> names;
  if (!error) names = listFolderNames(folder.get(), error);
  if (error) failWithOsError("Could not inspect the app data folder: ", error);
  std::vector<std::string> found;
  for (const std::string& name : names) {
    // Names that are not valid UTF-8 are passed over, so they are neither restored nor deleted.
    if (!name.starts_with(kPreviousGameImportPrefix) || !text::isValidUtf8(name)) continue;
    std::error_code unreadable;
    std::string path = appFolder + "/" + name;
    // An entry whose kind cannot be read is left out instead of stopping the recovery.
    if (entryKind(path, unreadable) == EntryKind::Directory) found.push_back(std::move(path));
  }
  std::sort(found.begin(), found.end(), std::greater<>());
  return found;
}

}  // namespace

// Staging goes first, then a missing root is filled from the front of the sorted list, and what
// remains of the list is deleted. With a committed root, the whole list is deleted.
void recoverGameImport(const AppData& appData) {
  const std::string appFolder = appData.folder();
  const std::string root = appData.gameResourceRoot();
  if (std::error_code error = removeTree(appFolder + "/" + kGameImportStagingName)) {
    failWithOsError("Could not clear interrupted game import: ", error);
  }
  std::error_code error;
  // Without this return, a first run with no app folder would fail when previousImports opens it.
  if (entryKind(appFolder, error) == EntryKind::Missing && !error) return;

  std::vector<std::string> previous = previousImports(appFolder);
  if (!entryExists(root) && !previous.empty()) {
    if (::rename(previous.front().c_str(), root.c_str()) != 0) {
      failWithOsError("Could not recover the previous game import: ", lastOsError());
    }
    log::warn("veldrun_desktop_lib",
              "Recovered the previous desktop game-resource import after an interrupted commit");
    // The restored folder has left its old name, so it is dropped from the list and the loop below
    // handles just the leftovers.
    previous.erase(previous.begin());
  }
  // Failures are ignored because a leftover keeps its prefix and is found again at the next start.
  for (const std::string& path : previous) (void)removeTree(path);
}

}  // namespace veldrun::shell
