// A MeshCacheStore over a storage folder (the engine's "cache" directory):
// any directory type with containsFile, openFile, writeFile, getEntries and
// deleteFile, so the data library needs no storage code.
#pragma once

#include "engine/data/formats/vxl/vxl_geometry_pool.h"

namespace veldrun {

template <class Directory>
class DirectoryMeshCacheStore final : public MeshCacheStore {
 public:
  explicit DirectoryMeshCacheStore(Directory directory) : directory_(std::move(directory)) {}

  std::optional<std::vector<uint8_t>> read(const std::string& name) override {
    if (!directory_.containsFile(name)) return std::nullopt;
    VirtualFile file = directory_.openFile(name);
    return std::vector<uint8_t>(file.getBytes().begin(), file.getBytes().end());
  }
  void write(const std::string& name, std::span<const uint8_t> bytes) override {
    directory_.writeFile(VirtualFile::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), name));
  }
  std::vector<std::string> list() override { return directory_.getEntries(); }
  void remove(const std::string& name) override { directory_.deleteFile(name); }

 private:
  Directory directory_;
};

}  // namespace veldrun
