// The installation as map discovery and map loading see it: the engine's
// virtual file system with its real file system of loose files.
#pragma once

#include "engine/data/map_list/map_content_source.h"
#include "engine/data/vfs/game_profile.h"

namespace veldrun {

class VfsMapContentSource final : public MapContentSource {
 public:
  VfsMapContentSource(VirtualFileSystem& vfs, const GameProfile& profile) : vfs_(vfs), profile_(profile) {}

  const VirtualFileSystem& vfs() const override { return vfs_; }
  void mountDeferredExtraArchives() override { vfs_.loadDeferredExtraMixFiles(profile_); }
  void mountDeferredMapArchives() override { vfs_.loadDeferredMapArchives(profile_); }
  // The best copy of every loose file.
  std::vector<LooseFile> looseFiles() const override;
  VirtualFile openLooseFile(std::string_view path) const override;
  std::optional<VirtualFile> findLooseFile(std::string_view name) const override;

 private:
  VirtualFileSystem& vfs_;
  const GameProfile& profile_;
};

}  // namespace veldrun
