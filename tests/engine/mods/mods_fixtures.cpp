/*
 * Lists the installer's leftover work folders so tests can check cleanup; the lock file is a work
 * entry too but is left out.
 */
#include "engine/mods/mods_fixtures.h"

#include "engine/mods/install/work_names.h"

namespace veldrun::testing {

namespace fs = std::filesystem;

std::vector<std::string> workFoldersIn(const fs::path& mods) {
  std::vector<std::string> work;
  for (const auto& entry : fs::directory_iterator(mods)) {
    std::string name = entry.path().filename().string();
    if (mods::isWorkEntry(name) && name != mods::kInstallLockFile) work.push_back(name);
  }
  return work;
}

}  // namespace veldrun::testing
