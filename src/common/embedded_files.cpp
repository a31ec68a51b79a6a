/*
 * Looks up compiled-in files by binary search over the path-sorted table; the text reader copies
 * what the lookup finds.
 */
#include "common/embedded_files.h"

#include <algorithm>

namespace veldrun {

std::optional<std::span<const unsigned char>> findEmbeddedFile(std::string_view path) {
  std::span<const EmbeddedFile> table = embeddedFileTable();
  auto it = std::lower_bound(table.begin(), table.end(), path,
                             [](const EmbeddedFile& file, std::string_view p) { return file.path < p; });
  // lower_bound gives the first path not less than the requested one, so equality still has to be
  // checked.
  if (it == table.end() || std::string_view(it->path) != path) return std::nullopt;
  return std::span<const unsigned char>(it->bytes, it->size);
}

std::optional<std::string> readEmbeddedText(std::string_view path) {
  auto bytes = findEmbeddedFile(path);
  if (!bytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace veldrun
