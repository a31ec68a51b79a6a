/*
 * Writes editions and mod folders into a temporary directory and lists them through the real
 * library code. The with-calls add to the same directory and return the fixture, so they can be
 * chained, and a listing shows what was written before it.
 */
#include "engine/app/content/content_fixture.h"

#include <fstream>

#include "engine/data/vfs/game_profile.h"

namespace veldrun::testing {

namespace fs = std::filesystem;
using namespace app;

ContentStorage& ContentStorage::withEdition(const std::string& profileId) {
  // Opening the stream already creates the file; its content stays empty.
  for (const std::string& file : gameProfile(profileId).requiredFiles) std::ofstream(dir_ / file) << "";
  return *this;
}

ContentStorage& ContentStorage::withMod(const std::string& folder, const std::string& metadata,
                                        bool importing) {
  const fs::path mod = dir_ / kModsFolder / folder;
  fs::create_directories(mod);
  std::ofstream(mod / "rulesmd.ini") << "[General]\n";
  if (!metadata.empty()) std::ofstream(mod / kModContentMetadataFile) << metadata;
  if (importing) std::ofstream(mod / kModImportMarkerFile) << R"({"schemaVersion": 1, "kind": "staging"})";
  return *this;
}

std::vector<ContentLibraryItem> ContentStorage::library() const {
  const RealFileSystemDir root = storage();
  return listContentLibrary(&root);
}

}  // namespace veldrun::testing
