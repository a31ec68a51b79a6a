#include "engine/data/byte_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/data/io_errors.h"

namespace veldrun {

namespace {
// Shared by the empty mappings so data() is never null.
const uint8_t kNoBytes[1] = {0};
}  // namespace

// An open file, closed when it goes.
struct OpenFile {
  int fd = -1;
  size_t size = 0;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

MappedFileBuffer::MappedFileBuffer(const std::string& path)
    : MappedFileBuffer(std::vector<std::string>{path}) {}

MappedFileBuffer::MappedFileBuffer(const std::vector<std::string>& paths) : data_(kNoBytes) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<OpenFile> files(paths.size());
  size_t total = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    files[i].fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (files[i].fd < 0) throw IOError("Could not open " + path + ": " + std::strerror(errno));
    struct stat info {};
    if (::fstat(files[i].fd, &info) != 0 || !S_ISREG(info.st_mode))
      throw IOError("Could not open " + path + ": not a regular file");
    files[i].size = static_cast<size_t>(info.st_size);
    // The next part is mapped right after this one, which needs a page boundary.
    if (i + 1 < paths.size() && files[i].size % page != 0)
      throw IOError("Could not map " + path + " with the parts after it: not a whole number of pages");
    total += files[i].size;
  }
  if (total == 0) return;
  // One reserved run of addresses, each part mapped over its place in it.
  void* region = ::mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (region == MAP_FAILED) throw IOError("Could not map " + paths.front() + ": " + std::strerror(errno));
  size_t offset = 0;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (files[i].size == 0) continue;
    void* at = static_cast<uint8_t*>(region) + offset;
    if (::mmap(at, files[i].size, PROT_READ, MAP_PRIVATE | MAP_FIXED, files[i].fd, 0) == MAP_FAILED) {
      const int err = errno;
      ::munmap(region, total);
      throw IOError("Could not map " + paths[i] + ": " + std::strerror(err));
    }
    offset += files[i].size;
  }
  data_ = static_cast<const uint8_t*>(region);
  size_ = total;
}

MappedFileBuffer::~MappedFileBuffer() {
  if (size_ > 0) ::munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace veldrun
