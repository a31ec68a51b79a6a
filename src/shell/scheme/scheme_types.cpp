/*
 * Holds a response body as shared text or as an open file of a stated size, and reads either at
 * any offset. Copies of a body share one text or descriptor, and since pread leaves the
 * descriptor's position alone, their reads do not disturb each other. Reading the whole body goes
 * through the same readAt.
 */
#include "shell/scheme/scheme_types.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/data/io_errors.h"

namespace veldrun::shell {

ResponseBody ResponseBody::fromText(std::string text) {
  ResponseBody body;
  body.size_ = text.size();
  body.text_ = std::make_shared<const std::string>(std::move(text));
  return body;
}

ResponseBody ResponseBody::fromFile(UniqueFd file, uint64_t size) {
  ResponseBody body;
  body.size_ = size;
  body.file_ = std::make_shared<const UniqueFd>(std::move(file));
  return body;
}

size_t ResponseBody::readAt(uint64_t offset, std::span<uint8_t> out) const {
  if (offset >= size_ || out.empty()) return 0;
  // The subtraction cannot wrap, as offsets from size_ on returned above. With 10 bytes, offset 8
  // and room for 4, 2 are wanted.
  size_t wanted = static_cast<size_t>(std::min<uint64_t>(out.size(), size_ - offset));
  if (text_) {
    std::memcpy(out.data(), text_->data() + offset, wanted);
    return wanted;
  }
  if (!file_) return 0;
  size_t done = 0;
  while (done < wanted) {
    // pread may deliver less than asked, so the loop goes on from where it stopped.
    ssize_t n = ::pread(file_->get(), out.data() + done, wanted - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IOError(std::strerror(errno));
    // The file has shrunk since its size was taken; a short count would pass for the normal end of
    // the body.
    if (n == 0) throw IOError("the file ended before its " + std::to_string(size_) + " bytes");
    done += static_cast<size_t>(n);
  }
  return done;
}

std::vector<uint8_t> ResponseBody::readAll() const {
  // Checked before the cast and the allocation, both of which need a size that fits size_t.
  if (size_ > std::numeric_limits<size_t>::max() / 2)
    throw IOError("the body is too large to hold in memory");
  std::vector<uint8_t> bytes(static_cast<size_t>(size_));
  readAt(0, bytes);
  return bytes;
}

std::string ResponseBody::readAllText() const {
  std::vector<uint8_t> bytes = readAll();
  return {bytes.begin(), bytes.end()};
}

std::string_view SchemeResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return {};
}

}  // namespace veldrun::shell
