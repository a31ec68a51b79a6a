// A folder of loose game files the real file system can search: the engine's
// storage, a mod folder, or a served installation. Paths are game paths,
// matched case-insensitively.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

class GameDirectory {
 public:
  virtual ~GameDirectory() = default;
  virtual std::string name() const = 0;
  virtual bool containsFile(std::string_view path) const = 0;
  // Throws FileNotFoundError when absent.
  virtual VirtualFile openFile(std::string_view path) const = 0;
  // Relative "/"-separated paths of every file below; top-level folders named
  // in `skipTopLevel` are left out.
  virtual std::vector<std::string> listFilesRecursive(const CaseInsensitiveSet& skipTopLevel) const = 0;
  // A folder inside this one, or null when there is none.
  virtual std::shared_ptr<const GameDirectory> subdirectory(std::string_view path) const = 0;
};

}  // namespace veldrun
