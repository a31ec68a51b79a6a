// A game directory held in memory, for tests of the file system layers.
#pragma once

#include <map>
#include <string>

#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_directory.h"

namespace veldrun::testing {

// Keeps whole files in one map from path to bytes and answers every directory query from it. The
// add calls fill the map and return the directory, so they can be chained. Paths keep the case
// they were added with, while lookups and prefix matches ignore case. Adding the same spelling
// twice replaces the earlier bytes.
class MemDirectory final : public GameDirectory {
 public:
  explicit MemDirectory(std::string name = "storage") : name_(std::move(name)) {}

  MemDirectory& add(const std::string& path, std::string bytes) {
    files_[path] = std::move(bytes);
    return *this;
  }
  MemDirectory& add(const std::string& path, const std::vector<uint8_t>& bytes) {
    return add(path, std::string(bytes.begin(), bytes.end()));
  }

  std::string name() const override { return name_; }
  bool containsFile(std::string_view path) const override { return find(path) != files_.end(); }
  VirtualFile openFile(std::string_view path) const override {
    auto it = find(path);
    if (it == files_.end()) throw FileNotFoundError("File \"" + std::string(path) + "\" not found");
    return VirtualFile::fromBytes(std::string_view(it->second), std::string(path));
  }
  std::vector<std::string> listFilesRecursive(const CaseInsensitiveSet& skipTopLevel) const override {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files_) {
      size_t slash = path.find('/');
      // A path without a slash has no top-level folder, so it is listed whatever the set holds.
      if (slash != std::string::npos && skipTopLevel.contains(path.substr(0, slash))) continue;
      paths.push_back(path);
    }
    return paths;
  }
  std::shared_ptr<const GameDirectory> subdirectory(std::string_view path) const override {
    auto sub = std::make_shared<MemDirectory>(std::string(path));
    // The slash stops "Sub" from also taking in "Subway/a.ini".
    std::string prefix = text::toLowerAscii(path) + "/";
    for (const auto& [name, bytes] : files_) {
      if (text::startsWithIgnoreCase(name, prefix)) sub->add(name.substr(prefix.size()), bytes);
    }
    // Folders exist only through the files under them, so no match gives null.
    return sub->files_.empty() ? nullptr : sub;
  }

 private:
  std::map<std::string, std::string>::const_iterator find(std::string_view path) const {
    // The map orders its keys by exact case, so its own find would miss "RA2.MIX" for "ra2.mix".
    for (auto it = files_.begin(); it != files_.end(); ++it) {
      if (text::equalsIgnoreCase(it->first, path)) return it;
    }
    return files_.end();
  }

  std::string name_;
  std::map<std::string, std::string> files_;
};

}  // namespace veldrun::testing
