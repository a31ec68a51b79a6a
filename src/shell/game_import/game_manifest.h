// "manifest.json" of a game import: the generation and every imported file
// with its size, in the order found. Written byte-exact: two-space indent,
// members in order, no byte-order mark, no trailing newline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun::shell {

inline constexpr const char* kManifestFileName = "manifest.json";

struct ManifestEntry {
  std::string path;  // final path, "/" separators
  uint64_t size = 0;
};

struct GameManifest {
  std::string generation;  // "import-" + nanoseconds since the epoch
  std::vector<ManifestEntry> files;
};

// "import-" followed by the clock now.
std::string newImportGeneration();

// Throws ShellError("Could not create the game-resource manifest: " + reason)
// when the manifest cannot be serialised.
std::string serializeManifest(const GameManifest& manifest);

// The manifest in `json`, or nullopt when it is not one (every entry needs a
// text path and a non-negative integer size).
std::optional<GameManifest> parseManifest(std::string_view json);

}  // namespace veldrun::shell
