/*
 * Picks a content type by looking a path's extension up in a small fixed table.
 */
#include "shell/scheme/mime_type.h"

#include <array>
#include <utility>

#include "common/text.h"

namespace veldrun::shell {

std::string_view mimeTypeForPath(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTypes = {{
      {"ini", "text/plain; charset=utf-8"},
      {"txt", "text/plain; charset=utf-8"},
      {"csf", "text/plain; charset=utf-8"},
      {"png", "image/png"},
      {"json", "application/json"},
  }};
  // A dot in a folder name counts too: "v1.2/readme" gives the extension "2/readme", which matches
  // no entry and so falls through to the bytes type.
  size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    std::string_view extension = path.substr(dot + 1);
    for (const auto& [known, type] : kTypes) {
      if (text::equalsIgnoreCase(extension, known)) return type;
    }
  }
  return "application/octet-stream";
}

}  // namespace veldrun::shell
