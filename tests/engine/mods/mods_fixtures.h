// Shared fixtures of the mod tests: a storage folder with its mods folder,
// snapshots of what is on disk, and small content sources.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/mods/install/mods_store.h"
#include "support/file_fixtures.h"
#include "support/test_paths.h"

namespace veldrun::testing {

// The names in the mods folder that are the installer's work (staging,
// backup, extraction folders).
std::vector<std::string> workFoldersIn(const std::filesystem::path& mods);

class ModsStorage {
 public:
  ModsStorage() { std::filesystem::create_directories(root()); }
  std::filesystem::path root() const { return dir_ / "storage"; }
  std::filesystem::path mods() const { return root() / "mods"; }
  std::unique_ptr<mods::ModsStore> open(mods::ModsStoreOptions options = {.partSize = 1024}) const {
    return mods::ModsStore::open(root(), options);
  }

 private:
  TempDir dir_;
};

}  // namespace veldrun::testing
