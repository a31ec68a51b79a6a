/*
 * Hands out shared, immutable section meshes from a map in memory, which is filled by meshing on
 * demand, from cache files, or by a preload that meshes on worker threads. Workers get copies and
 * return plain results; the map is changed only on the calling thread and has no lock, so calls on
 * one pool must not overlap. Storage is optional: a failed read or write is logged, and the mesh
 * is built again when needed.
 */
#include "engine/data/formats/vxl/vxl_geometry_pool.h"

#include <algorithm>
#include <future>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/vxl/mesh_cache_format.h"

namespace veldrun {

VxlGeometryPool::VxlGeometryPool(MeshCacheStore* store, std::string modName)
    : store_(store), modName_(std::move(modName)) {}

// Lower case makes the lookup ignore the case of file names, and the line break keeps name and
// index apart. Quality is not part of the key, which is why setModelQuality has to empty the map.
std::string VxlGeometryPool::memoryKey(const std::string& fileName, size_t sectionIndex) const {
  return text::toLowerAscii(fileName) + "\n" + std::to_string(sectionIndex);
}

std::string VxlGeometryPool::cacheFileName(const VxlFile& model, const std::string& fileName,
                                           size_t sectionIndex) const {
  // Unchecked access: sectionIndex must be below the section count.
  const std::string& name = model.sections[sectionIndex].name;
  // Two sections of one name must not share a file, or one would load the other's mesh.
  const bool repeated =
      std::any_of(model.sections.begin(), model.sections.begin() + static_cast<ptrdiff_t>(sectionIndex),
                  [&](const VxlSection& s) { return s.name == name; });
  // Two sections called "wing" at positions 0 and 1 give "wing" and "wing#1".
  return meshCacheFileName(modName_, fileName, repeated ? name + "#" + std::to_string(sectionIndex) : name);
}

// Looks in memory and then meshes on the calling thread, without trying the storage. An index out
// of range throws from at() unless its key is already in the map.
VxlGeometryPool::MeshPtr VxlGeometryPool::get(const VxlFile& model, size_t sectionIndex) {
  const std::string key = memoryKey(model.filename, sectionIndex);
  if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
  auto mesh = std::make_shared<const VoxelMesh>(meshVoxelSection(model.sections.at(sectionIndex), quality_));
  meshes_.emplace(key, mesh);
  return mesh;
}

bool VxlGeometryPool::loadFromStorage(const VxlFile& model, const std::string& fileName) {
  if (!usesStorage()) return false;
  // Meshes are gathered here first and enter the map only when every section has loaded, so a
  // missing or unreadable file leaves the map untouched.
  std::vector<MeshPtr> loaded;
  for (size_t i = 0; i < model.sections.size(); ++i) {
    const std::string file = cacheFileName(model, fileName, i);
    std::optional<std::vector<uint8_t>> bytes;
    try {
      bytes = store_->read(file);
      if (!bytes) return false;  // not cached yet: silent
      loaded.push_back(std::make_shared<const VoxelMesh>(decodeMeshCache(*bytes)));
    } catch (const std::exception& e) {
      log::warn("VxlGeometryPool", "Failed to load buffer geometry from cache file \"{}\": {}", file,
                e.what());
      return false;
    }
  }
  for (size_t i = 0; i < loaded.size(); ++i) meshes_[memoryKey(fileName, i)] = loaded[i];
  return true;
}

void VxlGeometryPool::persistToStorage(const VxlFile& model, const std::string& fileName,
                                       std::span<const MeshPtr> meshes) {
  if (!usesStorage()) return;
  for (size_t i = 0; i < meshes.size() && i < model.sections.size(); ++i) {
    const std::string file = cacheFileName(model, fileName, i);
    // Caught per file, so one failed write does not stop the rest. A set left incomplete makes
    // loadFromStorage return false later, and the model is meshed again.
    try {
      store_->write(file, encodeMeshCache(*meshes[i]));
    } catch (const std::exception& e) {
      log::warn("VxlGeometryPool", "Failed to store mesh cache file \"{}\": {}", file, e.what());
    }
  }
}

void VxlGeometryPool::preload(std::span<const VxlFile* const> models, WorkerPool& workers) {
  std::vector<const VxlFile*> pending;
  for (const VxlFile* model : models) {
    // At low quality loadFromStorage is always false, so every model given is meshed here. Null
    // entries are skipped.
    if (model && !loadFromStorage(*model, model->filename)) pending.push_back(model);
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const VxlFile* a, const VxlFile* b) { return a->voxelCount < b->voxelCount; });
  // Each job gets its own copy of the model and hands back plain meshes.
  std::vector<std::future<std::vector<VoxelMesh>>> jobs;
  for (const VxlFile* model : pending) {
    // The quality is captured by value as well, so a job never reads the pool itself.
    jobs.push_back(workers.submit([copy = *model, quality = quality_] {
      std::vector<VoxelMesh> meshes;
      for (const VxlSection& section : copy.sections) meshes.push_back(meshVoxelSection(section, quality));
      return meshes;
    }));
  }
  for (size_t m = 0; m < pending.size(); ++m) {
    try {
      // get() waits for the job and rethrows what it threw, so a model that fails is logged and
      // the loop goes on to the next.
      std::vector<VoxelMesh> meshes = jobs[m].get();
      std::vector<MeshPtr> shared;
      for (size_t i = 0; i < meshes.size(); ++i) {
        shared.push_back(std::make_shared<const VoxelMesh>(std::move(meshes[i])));
        meshes_[memoryKey(pending[m]->filename, i)] = shared.back();
      }
      persistToStorage(*pending[m], pending[m]->filename, shared);
    } catch (const std::exception& e) {
      log::warn("VxlGeometryPool", "Failed to pre-load VXL geometries. Skipping. ({})", e.what());
    }
  }
}

// Meshes already handed out stay alive through their shared pointers.
void VxlGeometryPool::clear() {
  meshes_.clear();
}

void VxlGeometryPool::clearStorage() {
  if (!store_) return;
  for (const std::string& name : store_->list()) {
    // The prefix test spares files in the folder that are not mesh caches. Names come from a
    // returned list, so removing files does not disturb the loop.
    if (name.starts_with(kMeshCachePrefix)) store_->remove(name);
  }
}

void VxlGeometryPool::clearOtherModStorage() {
  if (!store_) return;
  const std::string own = std::string(kMeshCachePrefix) + meshCacheModPrefix(modName_);
  for (const std::string& name : store_->list()) {
    // Both tests are needed: the first spares unrelated files, the second this mod's own meshes.
    if (name.starts_with(kMeshCachePrefix) && !name.starts_with(own)) store_->remove(name);
  }
}

void VxlGeometryPool::setModelQuality(ModelQuality quality) {
  // Old meshes would otherwise be returned under the same keys at the wrong quality.
  if (quality != quality_) meshes_.clear();
  quality_ = quality;
}

}  // namespace veldrun
