/*
 * Imports mod content in stages: check the request, create a staging folder under a fresh token,
 * fill it from a folder or archives, list it, and rename it to the token. Until that rename the
 * content sits under a prefixed name, and a failure while filling, listing or committing removes
 * it. Deleting one import and clearing them all work on the same root.
 */
#include "shell/mod_import/mod_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/mod_import/mod_token.h"
#include "shell/scheme/resource_path.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

// Staging lies beside the final folder in the same root, so the commit can be a plain rename.
constexpr const char* kStagingPrefix = ".importing-";
// Attempts at a fresh token before giving up (each takes the clock anew).
constexpr int kTokenAttempts = 64;

struct Staging {
  std::string token;
  std::string path;
};

// A token no other import holds: its staging folder is created exclusively,
// and a token whose import folder already exists is passed over.
Staging createStaging(const std::string& root) {
  std::error_code lastError;
  for (int attempt = 0; attempt < kTokenAttempts; ++attempt) {
    std::string token = newModImportToken();
    // A committed import has lost the staging prefix, so creating the staging folder would not
    // notice that its token is taken.
    if (entryExists(root + "/" + token)) continue;
    std::string path = root + "/" + kStagingPrefix + token;
    lastError = createFolderExclusively(path);
    if (!lastError) return {std::move(token), std::move(path)};
    // Only a name already in use is worth another token; other errors, such as a denied
    // permission, would come back.
    if (lastError != std::errc::file_exists) break;
  }
  // The error is still clear if all 64 attempts were passed over by the check above, so it is set
  // to give the failure a reason.
  if (!lastError) lastError = std::make_error_code(std::errc::file_exists);
  failWithOsError("Could not create the mod import staging folder: ", lastError);
}

void commit(const Staging& staging, const std::string& root) {
  std::string target = root + "/" + staging.token;
  // createStaging found this name free, so there is normally nothing to remove. A folder that
  // appeared since would otherwise make the rename fail if it had content.
  if (std::error_code error = removeTree(target))
    failWithOsError("Could not replace the previous mod import: ", error);
  if (::rename(staging.path.c_str(), target.c_str()) != 0) {
    failWithOsError("Could not commit the mod import: ", lastOsError());
  }
}

}  // namespace

ModImportResult importModSource(const AppData& appData, const std::vector<std::string>& sourcePaths,
                                const std::string& sourceKind, const ProgressListener& progress) {
  if (sourcePaths.empty()) throw ShellError("No mod content was selected.");
  // The request is checked in full before the disk is touched, so a bad one leaves no folder
  // behind.
  const bool directory = sourceKind == "directory";
  if (directory && sourcePaths.size() > 1) throw ShellError("Select exactly one mod folder.");
  if (!directory && sourceKind != "archives") throw ShellError("Unsupported mod import type: " + sourceKind);

  const std::string root = appData.modImportRoot();
  if (std::error_code error = createFolders(root))
    failWithOsError("Could not create the mod import folder: ", error);
  // Outside the try block, because a failure here leaves no staging folder to clean up.
  Staging staging = createStaging(root);
  try {
    ModImportResult result;
    result.token = staging.token;
    result.sourceName = directory ? fillFromModFolder(sourcePaths.front(), staging.path, progress)
                                  : fillFromModArchives(sourcePaths, staging.path, progress);
    // Listed before the commit, so a collision or an oversized total still discards the import.
    result.files = listModStaging(staging.path);
    commit(staging, root);
    return result;
  } catch (...) {
    (void)removeTree(staging.path);
    // Rethrows the original failure; an error while removing the staging folder is dropped so that
    // it cannot hide the cause.
    throw;
  }
}

void deleteModImport(const AppData& appData, const std::string& token) {
  // Checked before the token becomes part of a path whose whole tree is deleted.
  if (!isValidImportToken(token)) throw ShellError("Invalid mod import token");
  if (std::error_code error = removeTree(appData.modImportRoot() + "/" + token)) {
    failWithOsError("Could not clean up the desktop mod import: ", error);
  }
}

void clearModImports(const AppData& appData) {
  const std::string root = appData.modImportRoot();
  std::error_code error;
  // If the kind cannot be read, control goes on to the open below, which reports the reason.
  if (entryKind(root, error) == EntryKind::Missing && !error) {
    if ((error = createFolders(root))) failWithOsError("Could not create the mod import folder: ", error);
    return;
  }
  // The root itself may be a link the user made; nothing below it is followed.
  UniqueFd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!rootFd) failWithOsError("Could not inspect the mod import folder: ", lastOsError());
  std::vector<std::string> names = listFolderNames(rootFd.get(), error);
  if (error) failWithOsError("Could not inspect a previous mod import: ", error);
  for (const std::string& name : names) {
    struct stat info {};
    // Without following links, a link is seen as a link. It then matches neither branch below and
    // stays, and its target is not touched.
    if (::fstatat(rootFd.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      failWithOsError("Could not inspect a previous mod import: ", lastOsError());
    }
    if (S_ISDIR(info.st_mode)) {
      // Stops at the first failure, leaving the entries after it for the next call.
      if ((error = removeTree(root + "/" + name)))
        failWithOsError("Could not clear a previous mod import: ", error);
    } else if (S_ISREG(info.st_mode)) {
      if (::unlinkat(rootFd.get(), name.c_str(), 0) != 0) {
        failWithOsError("Could not clear a previous mod import file: ", lastOsError());
      }
    }
  }
}

}  // namespace veldrun::shell
