// Files from the repository's res/ folder, compiled into the executable
// (config, mod list, locale, the engine's override INIs).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun {

struct EmbeddedFile {
  const char* path;  // relative to res/, with "/" separators
  const unsigned char* bytes;
  size_t size;
};

// Every embedded file, sorted by path.
std::span<const EmbeddedFile> embeddedFileTable();

// The file at `path` (relative to res/, compared exactly), if embedded.
std::optional<std::span<const unsigned char>> findEmbeddedFile(std::string_view path);
std::optional<std::string> readEmbeddedText(std::string_view path);

}  // namespace veldrun
