/*
 * Rewrites the manifest of an import without the entry for one path, then deletes that file, so
 * that manifest and folder still agree.
 */
#include "engine/app/startup/lost_import_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/game_import/game_manifest.h"

namespace veldrun::testing {

void loseImportedFile(const shell::AppData& appData, const std::string& path) {
  const std::filesystem::path root = appData.gameResourceRoot();
  std::ifstream in(root / shell::kManifestFileName);
  std::optional<shell::GameManifest> manifest =
      shell::parseManifest(std::string(std::istreambuf_iterator<char>(in), {}));
  // A failed assertion returns from this function only, before anything is changed; the calling
  // test runs on.
  ASSERT_TRUE(manifest);
  std::erase_if(manifest->files, [&](const shell::ManifestEntry& file) { return file.path == path; });
  std::ofstream(root / shell::kManifestFileName) << shell::serializeManifest(*manifest);
  std::filesystem::remove(root / path);
}

}  // namespace veldrun::testing
