// ContentSource: files picked by the user (a folder or archives), staged
// somewhere the engine can read them one by one; the uniform input of the
// game and mod importers. Files are read in chunks, so a 2 GiB file streams
// without being held in memory. Whoever made it cleans up through dispose().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/virtual_file.h"

namespace veldrun {

struct ContentSourceFile {
  std::string path;  // normalised game path
  uint64_t size = 0;
};

// Fills `out` with the file's bytes at `offset`; returns how many, 0 only at
// the end. Throws when the file cannot be read.
using ContentChunkReader = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;

struct ContentSource {
  std::string kind;  // "directory" or "archives"
  std::optional<std::string> name;
  std::vector<ContentSourceFile> files;
  // A reader of one listed file. Throws when the file cannot be opened.
  std::function<ContentChunkReader(const std::string& path)> openFile;
  std::function<void()> onDispose;

  // The whole file in memory, for files known to be small.
  VirtualFile readFile(const std::string& path) const;

  // Runs the clean-up once; later calls do nothing.
  void dispose() {
    if (auto cleanUp = std::exchange(onDispose, nullptr)) cleanUp();
  }
};

}  // namespace veldrun
