// What map discovery and map loading need from the installation: the
// mounted archives, the deferred archive mounts, and the loose files. The
// engine implements it over its virtual and real file systems.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun {

struct LooseFile {
  std::string path;           // as stored
  std::string effectivePath;  // with duplicate-copy suffixes resolved
};

class MapContentSource {
 public:
  virtual ~MapContentSource() = default;
  virtual const VirtualFileSystem& vfs() const = 0;
  // Each mounts what start-up deferred, once.
  virtual void mountDeferredExtraArchives() = 0;
  virtual void mountDeferredMapArchives() = 0;
  virtual std::vector<LooseFile> looseFiles() const = 0;
  // By exact path; throws when it cannot be read.
  virtual VirtualFile openLooseFile(std::string_view path) const = 0;
  // A loose file by name, found anywhere in the installation by its leaf.
  virtual std::optional<VirtualFile> findLooseFile(std::string_view name) const = 0;
};

}  // namespace veldrun
