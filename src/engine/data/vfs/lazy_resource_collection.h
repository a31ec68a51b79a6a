// LazyResourceCollection: decoded resources by the name they were asked for,
// decoded from the virtual file system on first use. Each entry remembers the
// archive it was read from, so unmounting an archive can drop exactly what
// came out of it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/log.h"
#include "common/ordered_map.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

// What the Engine can do with a cache of any type.
class ResourceCache {
 public:
  virtual ~ResourceCache() = default;
  // The Engine points every registered cache at each new VFS (null when it forgets it).
  virtual void bind(const VirtualFileSystem* vfs) { (void)vfs; }
  virtual void clear(std::string_view name) = 0;
  virtual void clearAll() = 0;
  // Drops every decoding read from the archive mounted as `archive`; returns how many.
  virtual size_t clearFromArchive(std::string_view archive) = 0;
};

template <class T>
class LazyResourceCollection final : public ResourceCache {
 public:
  using Factory = std::function<std::shared_ptr<const T>(VirtualFile& file)>;

  explicit LazyResourceCollection(Factory factory) : factory_(std::move(factory)) {}

  void bind(const VirtualFileSystem* vfs) override { vfs_ = vfs; }

  // The cached decoding, or the file decoded now; null when absent (warned)
  // or undecodable (warned).
  std::shared_ptr<const T> get(std::string_view name) {
    if (const Cached* cached = entries_.find(name)) return cached->value;
    std::optional<VirtualFileSystem::Found> found = vfs_ ? vfs_->findFile(name) : std::nullopt;
    if (!found) {
      log::warn("LazyResourceCollection.get", "not found in VFS");
      return nullptr;
    }
    std::shared_ptr<const T> value;
    try {
      value = factory_(found->file);
    } catch (const std::exception& e) {
      log::warn("LazyResourceCollection.get", "{} could not be decoded: {}", name, e.what());
      return nullptr;
    }
    entries_.insertOrAssign(std::string(name), Cached{value, found->descriptor->filename});
    return value;
  }

  bool has(std::string_view name) const {
    return entries_.contains(name) || (vfs_ && vfs_->fileExists(name));
  }

  void set(std::string_view name, std::shared_ptr<const T> value, std::string archive = {}) {
    entries_.insertOrAssign(std::string(name), Cached{std::move(value), std::move(archive)});
  }

  void clear(std::string_view name) override { entries_.erase(name); }
  void clearAll() override { entries_.clear(); }
  size_t clearFromArchive(std::string_view archive) override {
    return entries_.eraseIf(
        [&](const auto& entry) { return text::equalsIgnoreCase(entry.second.archive, archive); });
  }
  size_t size() const { return entries_.size(); }

 private:
  struct Cached {
    std::shared_ptr<const T> value;
    std::string archive;  // mount name of the archive it was read from
  };
  Factory factory_;
  const VirtualFileSystem* vfs_ = nullptr;
  StringMap<Cached> entries_;
};

}  // namespace veldrun
