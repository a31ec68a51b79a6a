// What the virtual file system can mount: anything that answers by name.
// Names are game paths as the caller gave them; each kind normalises or
// hashes them its own way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/virtual_file.h"

namespace veldrun {

class Archive {
 public:
  virtual ~Archive() = default;
  virtual bool containsFile(std::string_view name) const = 0;
  // Throws FileNotFoundError for a name it does not hold.
  virtual VirtualFile openFile(std::string_view name) const = 0;
  // The stored names, for kinds that know them (a MIX stores only ids).
  virtual std::optional<std::vector<std::string>> listFiles() const { return std::nullopt; }
  // Archives whose contents may change after mounting say so, and count
  // their changes, so lookup caches built over them can tell they are stale.
  virtual bool canChange() const { return false; }
  virtual uint64_t contentRevision() const { return 0; }
};

}  // namespace veldrun
