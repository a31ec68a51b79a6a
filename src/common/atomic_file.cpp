/*
 * Replaces a file so that a reader finds either the whole old content or the whole new one. The
 * bytes go into a temporary file in the same folder, are flushed to disk and renamed over the
 * target. An interrupted run can leave that temporary behind; the clean-up finds it by the same
 * prefix, so both sides must build names through one function.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "common/error.h"

namespace veldrun {

namespace {

namespace fs = std::filesystem;

// "preferences.json" -> ".preferences.json.writing-"; mkstemp adds six characters.
// Built piece by piece: GCC 12 at -O3 misreads "." + string + "..." as an overlapping copy.
std::string temporaryPrefix(const fs::path& path) {
  std::string prefix = ".";
  prefix += path.filename().string();
  prefix += ".writing-";
  return prefix;
}

[[noreturn]] void fail(const fs::path& path, int err) {
  throw Error("Could not write " + path.string() + ": " + std::strerror(err));
}

int writeAll(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, so the loop goes on from `done`; a call interrupted
  // by a signal is repeated.
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<size_t>(n);
  }
  return 0;
}

int syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

}  // namespace

void replaceFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // Placed beside the target because rename can't cross file systems.
  std::string temporary = (folder / (temporaryPrefix(path) + "XXXXXX")).string();
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) fail(path, errno);
  int err = writeAll(fd, bytes);
  // mkostemp creates the file readable by its owner only.
  if (err == 0 && ::fchmod(fd, 0644) != 0) err = errno;
  // Flushed before the rename, so that the new name can't point at content that a crash has lost.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // Closes in every case but keeps the earliest error.
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temporary.c_str());
    fail(path, err);
  }
  // If this fails, the target already has its new content although an error is thrown.
  if ((err = syncFolder(folder)) != 0) fail(path, err);
}

void removeInterruptedReplacements(const fs::path& path) {
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  const std::string prefix = temporaryPrefix(path);
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The six are mkostemp's random characters; the exact length spares longer names.
    if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && it->is_regular_file(ec))
      fs::remove(it->path(), ec);
  }
}

}  // namespace veldrun
