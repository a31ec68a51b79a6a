#include "shell/files/no_follow.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "shell/files/os_error.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

}  // namespace

std::vector<std::string> listFolderNames(int folderFd, std::error_code& error) {
  std::vector<std::string> names;
  int listingFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (listingFd < 0) {
    error = lastOsError();
    return names;
  }
  DIR* dir = ::fdopendir(listingFd);
  if (!dir) {
    error = lastOsError();
    ::close(listingFd);
    return names;
  }
  ::rewinddir(dir);
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) {
      if (errno != 0) error = lastOsError();
      break;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

namespace {

std::error_code removeContents(int folderFd) {
  std::error_code error;
  std::vector<std::string> names = listFolderNames(folderFd, error);
  if (error) return error;
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      return lastOsError();
    }
    int unlinkFlags = 0;
    if (S_ISDIR(info.st_mode)) {
      UniqueFd child(::openat(folderFd, name.c_str(), kFolderFlags));
      if (!child) return lastOsError();
      if (std::error_code inner = removeContents(child.get())) return inner;
      unlinkFlags = AT_REMOVEDIR;
    }
    if (::unlinkat(folderFd, name.c_str(), unlinkFlags) != 0 && errno != ENOENT) return lastOsError();
  }
  return {};
}

}  // namespace

std::string canonicalPath(const std::string& path, std::error_code& error) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = lastOsError();
    return {};
  }
  std::string result = resolved;
  std::free(resolved);
  return result;
}

EntryKind entryKind(const std::string& path, std::error_code& error) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) error = lastOsError();
    return EntryKind::Missing;
  }
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
  if (S_ISLNK(info.st_mode)) return EntryKind::Link;
  return EntryKind::Other;
}

std::error_code removeTree(const std::string& path) {
  std::error_code error;
  EntryKind kind = entryKind(path, error);
  if (error) return error;
  if (kind == EntryKind::Missing) return {};
  if (kind == EntryKind::Directory) {
    UniqueFd folder = openFolder(path, error);
    if (error) return error;
    if (std::error_code inner = removeContents(folder.get())) return inner;
    if (::rmdir(path.c_str()) != 0 && errno != ENOENT) return lastOsError();
    return {};
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return lastOsError();
  return {};
}

UniqueFd openFolder(const std::string& path, std::error_code& error) {
  UniqueFd fd(::open(path.c_str(), kFolderFlags));
  if (!fd) error = lastOsError();
  return fd;
}

UniqueFd openFolderOrFail(const std::string& path, std::string_view failure) {
  std::error_code error;
  UniqueFd fd = openFolder(path, error);
  if (error) failWithOsError(failure, error);
  return fd;
}

UniqueFd openFolderAt(int folderFd, const std::string& name, std::error_code& error) {
  UniqueFd fd(::openat(folderFd, name.c_str(), kFolderFlags));
  if (!fd) error = lastOsError();
  return fd;
}

UniqueFd openFileAt(int folderFd, const std::string& name, std::error_code& error) {
  // Non-blocking, so an entry swapped for a FIFO cannot hang the open (for a
  // regular file the flag changes nothing).
  UniqueFd file(::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file) error = lastOsError();
  return file;
}

UniqueFd createNewFileAt(int folderFd, const std::string& name, std::error_code& error) {
  UniqueFd fd(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd) error = lastOsError();
  return fd;
}

std::error_code writeAll(int fd, std::span<const char> bytes) {
  for (size_t written = 0; written < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return lastOsError();
    written += static_cast<size_t>(n);
  }
  return {};
}

std::error_code createFolderExclusively(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) return lastOsError();
  return {};
}

std::error_code createFolders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
  return error;
}

int FolderMaker::open(std::span<const std::string> components, std::error_code& error) {
  return walkTo(components, true, error);
}

int FolderMaker::openExisting(std::span<const std::string> components, std::error_code& error) {
  return walkTo(components, false, error);
}

int FolderMaker::walkTo(std::span<const std::string> components, bool create, std::error_code& error) {
  if (components.empty()) return root_.get();
  std::string key;
  for (const std::string& name : components) key.append(name).push_back('/');
  if (cached_ && key == cachedKey_) return cached_.get();
  cached_.reset();
  cachedKey_.clear();
  UniqueFd folder;
  int current = root_.get();
  for (const std::string& name : components) {
    if (create && ::mkdirat(current, name.c_str(), 0755) != 0 && errno != EEXIST) {
      error = lastOsError();
      return -1;
    }
    folder = openFolderAt(current, name, error);
    if (error) return -1;
    current = folder.get();
  }
  cached_ = std::move(folder);
  cachedKey_ = std::move(key);
  return cached_.get();
}

namespace {

// Copies [offset, offset + length) of `from` to the same place in `to`, in
// the kernel where it can. False when the source ended before.
bool copyRange(int from, int to, off_t offset, uint64_t length, const std::string& context) {
  constexpr size_t kChunk = size_t{1} << 30;
  constexpr size_t kFallbackBuffer = size_t{1} << 20;
  off_t in = offset;
  off_t out = offset;
  bool inKernel = true;
  std::vector<char> buffer;
  while (length > 0) {
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(length, kChunk));
    ssize_t n;
    if (inKernel) {
      n = ::copy_file_range(from, &in, to, &out, chunk, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(kFallbackBuffer);
      n = ::pread(from, buffer.data(), std::min(chunk, buffer.size()), in);
      for (ssize_t written = 0; n > 0 && written < n;) {
        ssize_t w = ::pwrite(to, buffer.data() + written, static_cast<size_t>(n - written), out + written);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) failWithOsError(context, lastOsError());
        written += w;
      }
      if (n > 0) {
        in += n;
        out += n;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithOsError(context, lastOsError());
    if (n == 0) return false;
    length -= static_cast<uint64_t>(n);
  }
  return true;
}

[[noreturn]] void failChanged(const std::string& context, uint64_t expectedSize) {
  throw ShellError(
      context +
      fmt::format("the file changed while it was copied (its recorded size is {} bytes)", expectedSize));
}

uint64_t sizeOf(int fd, const std::string& context) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) failWithOsError(context, lastOsError());
  return static_cast<uint64_t>(info.st_size);
}

}  // namespace

void copyFileExactly(int from, int to, uint64_t expectedSize, const std::string& context) {
  struct stat source {};
  if (::fstat(from, &source) != 0) failWithOsError(context, lastOsError());
  if (!S_ISREG(source.st_mode)) failWithOsError(context, notARegularFileError());
  if (static_cast<uint64_t>(source.st_size) != expectedSize) failChanged(context, expectedSize);
  const off_t end = static_cast<off_t>(expectedSize);
  // Only the parts that hold data are copied; holes stay holes, as cp keeps them.
  off_t dataEnd = 0;
  for (off_t offset = 0; offset < end;) {
    off_t holeStart = ::lseek(from, offset, SEEK_HOLE);
    if (holeStart < 0 || holeStart > end) holeStart = end;
    if (holeStart > offset) {
      if (!copyRange(from, to, offset, static_cast<uint64_t>(holeStart - offset), context)) {
        failChanged(context, expectedSize);
      }
      dataEnd = holeStart;
    }
    if (holeStart >= end) break;
    off_t nextData = ::lseek(from, holeStart, SEEK_DATA);
    if (nextData < 0 && errno == ENXIO) break;  // the rest is a hole
    // A file system that cannot tell: the rest is copied as data.
    if (nextData <= holeStart) {
      if (!copyRange(from, to, holeStart, static_cast<uint64_t>(end - holeStart), context)) {
        failChanged(context, expectedSize);
      }
      dataEnd = end;
      break;
    }
    offset = nextData;
  }
  if (dataEnd < end && ::ftruncate(to, end) != 0) failWithOsError(context, lastOsError());
  if (sizeOf(from, context) != expectedSize) failChanged(context, expectedSize);
  uint64_t copied = sizeOf(to, context);
  if (copied != expectedSize) {
    throw ShellError(context + fmt::format("the copy holds {} bytes instead of {}", copied, expectedSize));
  }
}

}  // namespace veldrun::shell
