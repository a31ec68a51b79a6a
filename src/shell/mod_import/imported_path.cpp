/*
 * Turns a name from outside into checked path segments, telling names to skip (nullopt) from names
 * to refuse (ShellError).
 */
#include "shell/mod_import/imported_path.h"

#include <algorithm>

#include "common/text.h"
#include "shell/import_limits.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

std::optional<std::vector<std::string>> importedPathSegments(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::string path(name);
  // Backslashes are converted first, so the checks below also see separators written the Windows
  // way.
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.back() == '/') return std::nullopt;
  auto unsafe = [&] { return ShellError("Unsafe imported path: " + std::string(name)); };
  if (path.front() == '/' || (path.size() > 1 && path[1] == ':')) throw unsafe();
  std::vector<std::string> segments;
  for (std::string_view segment : text::split(path, '/')) {
    // Empty and "." segments vanish, so a//./b gives a and b.
    if (segment.empty() || segment == ".") continue;
    // The explicit length 2 keeps the NUL in the searched set; a plain literal would end before
    // it.
    if (segment == ".." || segment.size() > kMaxComponentBytes ||
        segment.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) {
      throw unsafe();
    }
    segments.emplace_back(segment);
  }
  if (segments.empty()) return std::nullopt;
  if (segments.size() > kMaxPathComponents) {
    throw ShellError("Imported path is too deeply nested: " + std::string(name));
  }
  return segments;
}

}  // namespace veldrun::shell
