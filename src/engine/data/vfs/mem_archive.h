// MemArchive: files held in memory under their normalised names, looked up
// case-insensitively. Loose files and the engine's own resources are mounted
// this way.
#pragma once

#include <string>
#include <string_view>

#include "common/ordered_map.h"
#include "engine/data/vfs/archive.h"

namespace veldrun {

class MemArchive final : public Archive {
 public:
  // Stores `file` under its normalised name. Throws when a file of the same
  // canonical key but another exact name is already held; the same exact
  // name replaces it.
  void addFile(VirtualFile file);
  // Stores `file` under `name` instead of its own file name.
  void addFile(std::string_view name, VirtualFile file);

  bool containsFile(std::string_view name) const override;
  VirtualFile openFile(std::string_view name) const override;
  std::optional<std::vector<std::string>> listFiles() const override;
  bool canChange() const override { return true; }
  uint64_t contentRevision() const override { return revision_; }

  size_t size() const { return files_.size(); }

 private:
  struct Stored {
    std::string name;
    VirtualFile file;
  };
  StringMap<Stored> files_;  // canonical key -> stored file
  uint64_t revision_ = 0;
};

}  // namespace veldrun
