// Effective INI files with their "#include" chains, read from a virtual file
// system, and the explanation of where a key's value came from.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/virtual_file_system.h"
#include "engine/rules/content/content_source.h"

namespace veldrun::rules {

// Loads effective INI files of one VFS, cached until its content changes.
class IncludeAwareIni {
 public:
  explicit IncludeAwareIni(const VirtualFileSystem& vfs);
  ~IncludeAwareIni();
  IncludeAwareIni(const IncludeAwareIni&) = delete;
  IncludeAwareIni& operator=(const IncludeAwareIni&) = delete;

  // The merged file, or nothing when the VFS lacks it.
  std::optional<IniFile> load(std::string_view name);
  // Every assignment of the key by the file and its includes, in order, with
  // the line in the file that made it.
  std::vector<KeyAssignment> explain(std::string_view file, std::string_view section, std::string_view key);

 private:
  struct Loader;
  const VirtualFileSystem& vfs_;
  std::unique_ptr<Loader> loader_;
};

}  // namespace veldrun::rules
