// A music folder held in memory, for tests of the music player.
#pragma once

#include <map>
#include <string>

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_directory.h"

namespace veldrun::audio::testing {

// Serves files from a public map that tests fill directly, so the music player can look up and
// open themes without a disk; a name not in the map throws FileNotFoundError, and there are no
// subfolders.
class MemoryFolder final : public GameDirectory {
 public:
  std::string name() const override { return "music"; }
  // Names are compared exactly, case included, so keys must be spelt as the player asks for them.
  bool containsFile(std::string_view path) const override { return files.contains(std::string(path)); }
  VirtualFile openFile(std::string_view path) const override {
    auto found = files.find(std::string(path));
    if (found == files.end()) throw FileNotFoundError("File " + std::string(path) + " not found");
    return VirtualFile::fromBytes(found->second, std::string(path));
  }
  // The set passed in is ignored; names come in the map's sorted order.
  std::vector<std::string> listFilesRecursive(const CaseInsensitiveSet&) const override {
    std::vector<std::string> names;
    for (const auto& [file, bytes] : files) names.push_back(file);
    return names;
  }
  std::shared_ptr<const GameDirectory> subdirectory(std::string_view) const override { return nullptr; }

  std::map<std::string, std::vector<uint8_t>> files;
};

}  // namespace veldrun::audio::testing
