#include "engine/mods/mods_fixtures.h"

#include "engine/mods/install/work_names.h"
#include "support/test_files.h"

namespace veldrun::testing {

namespace fs = std::filesystem;

std::map<std::string, std::string> snapshotTree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  if (!fs::exists(root)) return tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string path = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      tree[path] = "(link)";
    } else if (it->is_directory()) {
      tree[path + "/"] = "";
    } else {
      tree[path] = readTestFile(it->path());
    }
  }
  return tree;
}

std::vector<std::string> workFoldersIn(const fs::path& mods) {
  std::vector<std::string> work;
  for (const auto& entry : fs::directory_iterator(mods)) {
    std::string name = entry.path().filename().string();
    if (mods::isWorkEntry(name) && name != mods::kInstallLockFile) work.push_back(name);
  }
  return work;
}

}  // namespace veldrun::testing
