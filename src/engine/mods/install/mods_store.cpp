/*
 * Keeps the mods folder under an exclusive lock for the lifetime of the store and offers the file
 * operations an installation is built from. open creates the folder, takes the lock, and only then
 * lets recoverInterruptedWork sort leftovers by their names and by the import marker. Names passed
 * in are joined to path_, and failed system calls mostly end in fail, which picks the exception.
 * Changes to top files and folder moves are followed by a sync of the containing folder, so that
 * they last through a crash.
 */
#include "engine/mods/install/mods_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "shell/files/os_error.h"

namespace veldrun::mods {

namespace {

constexpr const char* kComponent = "Mods";
// With these flags an open fails on a link or on anything that is not a folder, so later calls
// relative to the descriptor stay in the folder that was named.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// The metadata of 100 000 files is a few MiB; anything far larger is not ours.
constexpr off_t kMaxTopFileBytes = off_t{64} << 20;

// The error number is passed in rather than read from errno, because cleanup between the failure
// and this call may overwrite errno. A full disk and an exhausted quota become StorageQuotaError,
// everything else IOError.
[[noreturn]] void fail(std::string_view what, std::string_view name, int err) {
  if (err == ENOSPC || err == EDQUOT) throw StorageQuotaError();
  throw IOError(fmt::format("Could not {} {}: {}", what, quotedName(name), std::strerror(err)));
}

shell::EntryKind kindOf(const std::string& path) {
  std::error_code ignored;
  return shell::entryKind(path, ignored);
}

}  // namespace

std::unique_ptr<ModsStore> ModsStore::open(const std::filesystem::path& storageRoot,
                                           ModsStoreOptions options) {
  std::string path = (storageRoot / kModsFolder).string();
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) fail("create the folder", path, errno);
  // mkdir also reports EEXIST when something other than a folder has the name, so the kind is
  // checked separately.
  if (kindOf(path) != shell::EntryKind::Directory) {
    throw IOError("The mods folder " + quotedName(path) + " is not a folder");
  }
  std::string lockPath = path + "/" + kInstallLockFile;
  int lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (lockFd < 0) fail("open the install lock", lockPath, errno);
  // flock belongs to the open file description, so a second open in the same process is refused as
  // well. LOCK_NB makes that an immediate error instead of a wait, and the system drops the lock
  // if the process dies.
  if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(lockFd);
    if (err == EWOULDBLOCK) throw InstallBusyError();
    fail("take the install lock", lockPath, err);
  }
  // The store owns the descriptor from here on, so an exception from the recovery closes it and
  // frees the lock.
  std::unique_ptr<ModsStore> store(new ModsStore(std::move(path), lockFd, options));
  store->recoverInterruptedWork();
  return store;
}

ModsStore::ModsStore(std::string path, int lockFd, ModsStoreOptions options)
    : path_(std::move(path)), lockFd_(lockFd), options_(options) {}

ModsStore::~ModsStore() {
  ::close(lockFd_);  // releases the lock
}

void ModsStore::recoverInterruptedWork() {
  // entries returns a finished list, so removing and moving folders inside the loop does not
  // disturb the iteration.
  for (const TreeEntry& entry : entries()) {
    const std::string& name = entry.path;
    try {
      if (isDownloadFile(name) && entry.kind == TreeEntryKind::File) {
        removeFolder(name);
        continue;
      }
      // The lock file ends here: it bears the work prefix but is not a folder, so it stays in
      // place.
      if (entry.kind != TreeEntryKind::Folder) continue;
      if (isStagingFolder(name) || isExtractionFolder(name)) {
        removeFolder(name);
        continue;
      }
      std::optional<std::string> target = backupTarget(name);
      if (!target) continue;
      // A complete installation under the target name means the replacement
      // finished; otherwise the target is missing or still marked, and the
      // backup (made whole before the target was touched) is the mod.
      if (exists(*target) && !holdsMarker(*target)) {
        removeFolder(name);
        continue;
      }
      // The move below needs a free name, so an unfinished target goes first. The backup itself is
      // untouched until then.
      removeFolder(*target);
      if (folderMovesAvailable()) {
        moveFolder(name, *target);
      } else {
        copyTree(pathOf(name), pathOf(*target), {}, {});
        removeFolder(name);
      }
      log::warn(kComponent, "Restored {} from the backup an interrupted installation left",
                quotedName(*target));
    } catch (const Error& e) {
      log::warn(kComponent, "Could not tidy {} after an interrupted installation: {}", quotedName(name),
                e.what());
    }
  }
}

std::vector<TreeEntry> ModsStore::entries() const {
  shell::UniqueFd folder(::open(path_.c_str(), kFolderFlags));
  if (!folder) fail("open the folder", path_, errno);
  std::error_code error;
  std::vector<TreeEntry> out;
  for (const std::string& name : shell::listFolderNames(folder.get(), error)) {
    struct stat info {};
    // An entry that cannot be examined, for instance because it vanished after the listing, is
    // left out.
    if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    TreeEntryKind kind = S_ISDIR(info.st_mode)   ? TreeEntryKind::Folder
                         : S_ISREG(info.st_mode) ? TreeEntryKind::File
                         : S_ISLNK(info.st_mode) ? TreeEntryKind::Link
                                                 : TreeEntryKind::Other;
    out.push_back({name, kind, static_cast<uint64_t>(info.st_size)});
  }
  if (error) fail("list", path_, error.value());
  // Sorting makes the order independent of the disk. It also settles which entry findIgnoringCase
  // returns when two differ in case alone: "Foo" comes before "foo".
  std::sort(out.begin(), out.end(), [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
  return out;
}

bool ModsStore::exists(std::string_view name) const {
  return kindOf(pathOf(name)) != shell::EntryKind::Missing;
}

bool ModsStore::isFolder(std::string_view name) const {
  return kindOf(pathOf(name)) == shell::EntryKind::Directory;
}

std::optional<std::string> ModsStore::findIgnoringCase(std::string_view name) const {
  for (const TreeEntry& entry : entries()) {
    if (text::equalsIgnoreCase(entry.path, name)) return entry.path;
  }
  return std::nullopt;
}

bool ModsStore::holdsMarker(std::string_view name) const {
  std::string marker = pathOf(name) + "/" + kImportMarkerFile;
  struct stat info {};
  // lstat does not follow links, so even a dangling link of that name counts as a marker.
  if (::lstat(marker.c_str(), &info) == 0) return true;
  // Anything but a plain "not there" is taken for a marker: fail closed.
  return errno != ENOENT;
}

void ModsStore::createFolder(std::string_view name) {
  std::string path = pathOf(name);
  // Unlike in open, an existing folder is an error here, so success means the folder is new and
  // empty.
  if (::mkdir(path.c_str(), 0755) != 0) fail("create the folder", name, errno);
}

void ModsStore::moveFolder(std::string_view from, std::string_view to) {
  if (!folderMovesAvailable()) throw MoveUnavailableError();
  std::string source = pathOf(from), target = pathOf(to);
  // RENAME_NOREPLACE makes the system refuse an occupied target in the same step; a plain rename
  // would silently replace an empty folder.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    int err = errno;
    bool done = kindOf(source) == shell::EntryKind::Missing && kindOf(target) == shell::EntryKind::Directory;
    if (!done) fail("move the folder", from, err);
  }
  if (kindOf(source) != shell::EntryKind::Missing || kindOf(target) != shell::EntryKind::Directory) {
    throw IOError("Content directory move did not complete: " + quotedName(from));
  }
  // Both names lie directly in path_, so this one folder covers the old entry and the new one.
  syncFolder(path_);
}

void ModsStore::removeFolder(std::string_view name) {
  if (std::error_code error = shell::removeTree(pathOf(name))) fail("remove", name, error.value());
}

void ModsStore::writeTopFile(std::string_view folder, std::string_view file, const std::string& text) {
  std::string dir = pathOf(folder);
  shell::UniqueFd folderFd(::open(dir.c_str(), kFolderFlags));
  if (!folderFd) fail("open the folder", folder, errno);
  // The temporary file lies in the same folder, so the rename stays on one file system and readers
  // see either the old text or the new one. The random part with O_EXCL keeps it from reusing an
  // existing file.
  std::string temporary = fmt::format(".{}.writing-{}", file, randomUuid());
  shell::UniqueFd out(::openat(folderFd.get(), temporary.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!out) fail("create", file, errno);
  std::error_code error = shell::writeAll(out.get(), std::span(text.data(), text.size()));
  // The data is flushed before the rename; otherwise a crash could leave the final name on a file
  // with missing contents. The first error is kept and skips the steps after it.
  if (!error && ::fsync(out.get()) != 0) error = shell::lastOsError();
  if (!error && ::renameat(folderFd.get(), temporary.c_str(), folderFd.get(), std::string(file).c_str()) != 0)
    error = shell::lastOsError();
  if (error) {
    ::unlinkat(folderFd.get(), temporary.c_str(), 0);
    fail("write", file, error.value());
  }
  if (::fsync(folderFd.get()) != 0) fail("flush the folder", folder, errno);
}

std::optional<std::string> ModsStore::readTopFile(std::string_view folder, std::string_view file) const {
  std::string path = pathOf(folder) + "/" + std::string(file);
  shell::UniqueFd in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    fail("open", file, errno);
  }
  struct stat info {};
  // The checks use the open descriptor, so they describe the very file that is read. Exactly 64
  // MiB is still accepted.
  if (::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxTopFileBytes) {
    throw IOError(quotedName(file) + " in " + quotedName(folder) + " is not a readable file");
  }
  std::string text(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::read(in.get(), text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // Reading 0 bytes before the expected size means the file shrank meanwhile; it is reported as
    // EIO because errno is not set then.
    if (n <= 0) fail("read", file, n < 0 ? errno : EIO);
    done += static_cast<size_t>(n);
  }
  return text;
}

void ModsStore::removeTopFile(std::string_view folder, std::string_view file) {
  std::string dir = pathOf(folder);
  shell::UniqueFd folderFd(::open(dir.c_str(), kFolderFlags));
  if (!folderFd) fail("open the folder", folder, errno);
  // A file that is already gone is no error, so a removal can be repeated.
  if (::unlinkat(folderFd.get(), std::string(file).c_str(), 0) != 0 && errno != ENOENT)
    fail("remove", file, errno);
  if (::fsync(folderFd.get()) != 0) fail("flush the folder", folder, errno);
}

}  // namespace veldrun::mods
