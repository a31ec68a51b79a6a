// VxlGeometryPool: the meshes of voxel sections, built once and shared by
// every object that draws the section; persisted in the engine's cache folder
// so that later games skip meshing, and built ahead of a match on the worker pool.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/worker_pool.h"
#include "engine/data/formats/vxl/voxel_mesh.h"

namespace veldrun {

// Where cached meshes live: files of one folder by name.
class MeshCacheStore {
 public:
  virtual ~MeshCacheStore() = default;
  // Nothing when the file does not exist.
  virtual std::optional<std::vector<uint8_t>> read(const std::string& name) = 0;
  virtual void write(const std::string& name, std::span<const uint8_t> bytes) = 0;
  virtual std::vector<std::string> list() = 0;
  virtual void remove(const std::string& name) = 0;
};

class VxlGeometryPool {
 public:
  using MeshPtr = std::shared_ptr<const VoxelMesh>;

  // `store` may be null (meshes then live in memory only); `modName` is the
  // active mod, empty without one.
  explicit VxlGeometryPool(MeshCacheStore* store = nullptr, std::string modName = {});

  // The mesh of a section, meshing it on first use.
  MeshPtr get(const VxlFile& model, size_t sectionIndex);
  // True when every section's mesh came from the cache (they are then kept in memory).
  bool loadFromStorage(const VxlFile& model, const std::string& fileName);
  void persistToStorage(const VxlFile& model, const std::string& fileName, std::span<const MeshPtr> meshes);
  // Loads what the cache has; meshes the rest on `workers`, smallest voxel
  // count first, keeps and stores the results.
  void preload(std::span<const VxlFile* const> models, WorkerPool& workers);

  void clear();
  // Deletes every stored mesh; clearOtherModStorage only those of other mods.
  void clearStorage();
  void clearOtherModStorage();
  void setModelQuality(ModelQuality quality);
  ModelQuality getModelQuality() const { return quality_; }

  // The cache file of a section (a repeated section name gets its position appended).
  std::string cacheFileName(const VxlFile& model, const std::string& fileName, size_t sectionIndex) const;

 private:
  std::string memoryKey(const std::string& fileName, size_t sectionIndex) const;
  // Low-quality meshes are cheap and kept in memory only, so a stored mesh is always a high-quality one.
  bool usesStorage() const { return store_ && quality_ == ModelQuality::High; }

  MeshCacheStore* store_;
  std::string modName_;
  ModelQuality quality_ = ModelQuality::High;
  std::map<std::string, MeshPtr> meshes_;
};

}  // namespace veldrun
