// What a resource scheme handler takes and answers: a request of a method and
// a path, a response of a status, ordered headers and a body. Bodies of files
// are read on demand from the opened file, so a 2 GiB file is never held in
// memory by the handler.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/files/unique_fd.h"

namespace veldrun::shell {

struct SchemeRequest {
  std::string method;  // "GET", "HEAD", "OPTIONS", ...
  std::string path;    // percent-encoded; a query after "?" is ignored
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class ResponseBody {
 public:
  ResponseBody() = default;
  static ResponseBody fromText(std::string text);
  // Takes an open regular file of `size` bytes.
  static ResponseBody fromFile(UniqueFd file, uint64_t size);

  uint64_t size() const { return size_; }
  // Reads up to out.size() bytes at `offset`; fewer only at the end. Throws
  // IOError when the file cannot be read.
  size_t readAt(uint64_t offset, std::span<uint8_t> out) const;
  // The whole body (throws IOError on a read failure or a body too large for
  // memory).
  std::vector<uint8_t> readAll() const;
  std::string readAllText() const;

 private:
  std::shared_ptr<const std::string> text_;
  std::shared_ptr<const UniqueFd> file_;
  uint64_t size_ = 0;
};

struct SchemeResponse {
  int status = 0;
  HeaderList headers;
  ResponseBody body;

  // The value of the first header called `name` (exact, lower-case), or "".
  std::string_view header(std::string_view name) const;
};

// A handler of one scheme. Handlers keep no state between requests.
class SchemeHandler {
 public:
  virtual ~SchemeHandler() = default;
  virtual SchemeResponse handle(const SchemeRequest& request) const = 0;
};

}  // namespace veldrun::shell
