// File-system primitives that never follow a symbolic link: everything the
// shell walks, removes or creates goes through these, so a link planted in a
// folder can neither redirect a removal nor a copy outside it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/files/unique_fd.h"

namespace veldrun::shell {

// The canonical absolute form of `path` (links resolved), or "" with `error`.
std::string canonicalPath(const std::string& path, std::error_code& error);

enum class EntryKind { Missing, Directory, RegularFile, Link, Other };

// The kind of `path` itself (a link is a Link). Missing when it does not exist;
// `error` is set only for other failures.
EntryKind entryKind(const std::string& path, std::error_code& error);
inline bool entryExists(const std::string& path) {
  std::error_code ignored;
  return entryKind(path, ignored) != EntryKind::Missing;
}

// Removes `path` and, when it is a folder, everything below it. A link is
// removed itself, never what it points to. A missing path is no error.
std::error_code removeTree(const std::string& path);

// Opens the folder `path` (its last component must not be a link).
UniqueFd openFolder(const std::string& path, std::error_code& error);
// The same; a failure throws ShellError(failure + reason).
UniqueFd openFolderOrFail(const std::string& path, std::string_view failure);
// The names in the folder `folderFd` (without "." and ".."), read in full
// before anything in it is changed.
std::vector<std::string> listFolderNames(int folderFd, std::error_code& error);

// Opens `name` inside `folderFd` as a folder, not following a link.
UniqueFd openFolderAt(int folderFd, const std::string& name, std::error_code& error);
// Opens `name` inside `folderFd` for reading, not following a link
// (copyFileExactly checks that it is a regular file).
UniqueFd openFileAt(int folderFd, const std::string& name, std::error_code& error);

// Creates `name` in `folderFd` as a new file for writing (fails if anything
// of that name exists).
UniqueFd createNewFileAt(int folderFd, const std::string& name, std::error_code& error);

// Writes all of `bytes` to `fd` (retrying short and interrupted writes).
std::error_code writeAll(int fd, std::span<const char> bytes);

// Creates `path` as a new, empty folder; fails with EEXIST if anything of
// that name exists (so two callers never share one).
std::error_code createFolderExclusively(const std::string& path);
// Creates `path` and its missing ancestors (like mkdir -p).
std::error_code createFolders(const std::string& path);

// Opens nested folders below one root without following links, keeping the
// last one open because files usually arrive folder by folder.
class FolderMaker {
 public:
  explicit FolderMaker(UniqueFd root) : root_(std::move(root)) {}
  int root() const { return root_.get(); }
  // The folder at `components` below the root, creating what is missing; the
  // descriptor stays owned here and is valid until the next call.
  int open(std::span<const std::string> components, std::error_code& error);
  // The same without creating anything.
  int openExisting(std::span<const std::string> components, std::error_code& error);

 private:
  int walkTo(std::span<const std::string> components, bool create, std::error_code& error);

  UniqueFd root_;
  std::string cachedKey_;
  UniqueFd cached_;
};

// Copies exactly `expectedSize` bytes from the regular file `from` to `to`
// and checks that the source neither ended early nor grew, and that the copy
// has that size.
// Failures throw ShellError(context + reason).
void copyFileExactly(int from, int to, uint64_t expectedSize, const std::string& context);

}  // namespace veldrun::shell
