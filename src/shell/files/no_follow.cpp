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

UniqueFd openFolderAt(int folderFd, const std::string& name, std::error_code& error) {
  UniqueFd fd(::openat(folderFd, name.c_str(), kFolderFlags));
  if (!fd) error = lastOsError();
  return fd;
}

UniqueFd openFileBeneath(int rootFd, std::span<const std::string> components, std::error_code& error) {
  if (components.empty()) {
    error = notARegularFileError();
    return {};
  }
  UniqueFd folder;
  int current = rootFd;
  for (const std::string& name : components.first(components.size() - 1)) {
    folder = openFolderAt(current, name, error);
    if (error) return {};
    current = folder.get();
  }
  // Non-blocking, so an entry swapped for a FIFO cannot hang the open.
  UniqueFd file(::openat(current, components.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!file) {
    error = lastOsError();
    return {};
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    error = lastOsError();
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = notARegularFileError();
    return {};
  }
  int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

UniqueFd createNewFileAt(int folderFd, const std::string& name, std::error_code& error) {
  UniqueFd fd(::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!fd) error = lastOsError();
  return fd;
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
  if (components.empty()) return root_.get();
  std::string key;
  for (const std::string& name : components) key.append(name).push_back('/');
  if (cached_ && key == cachedKey_) return cached_.get();
  cached_.reset();
  cachedKey_.clear();
  UniqueFd folder;
  int current = root_.get();
  for (const std::string& name : components) {
    if (::mkdirat(current, name.c_str(), 0755) != 0 && errno != EEXIST) {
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

void copyFileExactly(int from, int to, uint64_t expectedSize, const std::string& context) {
  constexpr size_t kChunk = size_t{1} << 30;
  constexpr size_t kFallbackBuffer = size_t{1} << 20;
  uint64_t copied = 0;
  bool inKernel = true;
  std::vector<char> buffer;
  while (copied < expectedSize) {
    size_t chunk = static_cast<size_t>(std::min<uint64_t>(expectedSize - copied, kChunk));
    ssize_t n;
    if (inKernel) {
      n = ::copy_file_range(from, nullptr, to, nullptr, chunk, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        inKernel = false;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(kFallbackBuffer);
      n = ::read(from, buffer.data(), std::min(chunk, buffer.size()));
      for (ssize_t written = 0; n > 0 && written < n;) {
        ssize_t w = ::write(to, buffer.data() + written, static_cast<size_t>(n - written));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) failWithOsError(context, lastOsError());
        written += w;
      }
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failWithOsError(context, lastOsError());
    if (n == 0) break;
    copied += static_cast<uint64_t>(n);
  }
  char extra = 0;
  if (copied != expectedSize || ::read(from, &extra, 1) > 0) {
    throw ShellError(context + fmt::format("the file changed while it was copied (its recorded size is {} bytes)",
                                           expectedSize));
  }
  struct stat info {};
  if (::fstat(to, &info) != 0) failWithOsError(context, lastOsError());
  if (static_cast<uint64_t>(info.st_size) != expectedSize) {
    throw ShellError(context + fmt::format("the copy holds {} bytes instead of {}", info.st_size, expectedSize));
  }
}

}  // namespace veldrun::shell
