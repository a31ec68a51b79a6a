// ContentSource: files picked by the user (a folder or archives), staged
// somewhere the engine can read them one by one; the uniform input of the
// game and mod importers. Whoever made it cleans up through dispose().
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/virtual_file.h"

namespace veldrun {

struct ContentSourceFile {
  std::string path;  // normalised game path
  uint64_t size = 0;
};

struct ContentSource {
  std::string kind;  // "directory" or "archives"
  std::optional<std::string> name;
  std::vector<ContentSourceFile> files;
  // Throws when the file cannot be read.
  std::function<VirtualFile(const std::string& path)> readFile;
  std::function<void()> onDispose;

  // Runs the clean-up once; later calls do nothing.
  void dispose() {
    if (auto cleanUp = std::exchange(onDispose, nullptr)) cleanUp();
  }
};

}  // namespace veldrun
