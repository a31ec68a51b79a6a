/*
 * Reports the imports found on disk. The game's figures come from its manifest without looking at
 * the listed files, whereas a mod's figures are counted by walking its folder. A missing game
 * manifest or mod root counts as nothing imported, but a mod root that cannot be listed throws.
 */
#include "shell/import_status.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "shell/files/folder_walk.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/game_import/game_manifest.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/scheme/resource_path.h"

namespace veldrun::shell {

namespace {

std::optional<GameImportStatus> gameImportStatus(const std::string& root) {
  std::error_code error;
  // Anything but a regular file here, a missing one included, means no game import.
  if (entryKind(root + "/" + kManifestFileName, error) != EntryKind::RegularFile) return std::nullopt;
  std::ifstream in(root + "/" + kManifestFileName, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // A failed read leaves the text empty or cut short, which does not parse and so also gives
  // nullopt.
  std::optional<GameManifest> manifest = parseManifest(text.str());
  if (!manifest) return std::nullopt;
  GameImportStatus status{
      .generation = manifest->generation, .fileCount = manifest->files.size(), .totalBytes = 0};
  for (const ManifestEntry& entry : manifest->files) status.totalBytes += entry.size;
  return status;
}

std::vector<ModImportStatus> modImportStatus(const std::string& root) {
  std::vector<ModImportStatus> imports;
  std::error_code error;
  if (entryKind(root, error) != EntryKind::Directory) return imports;
  UniqueFd folder = openFolder(root, error);
  std::vector<std::string> names;
  if (!error) names = listFolderNames(folder.get(), error);
  // One check covers both steps, since listing is skipped when opening failed.
  if (error) failWithOsError("Could not inspect the mod import folder: ", error);
  std::sort(names.begin(), names.end());
  for (const std::string& token : names) {
    // Entries that do not have a valid token as their name, or are not folders, are not reported.
    if (!isValidImportToken(token) || entryKind(root + "/" + token, error) != EntryKind::Directory) continue;
    ModImportStatus status{.token = token, .fileCount = 0, .totalBytes = 0};
    walkFolder(root + "/" + token, modFolderWalkTexts(), [&](WalkedFile&& file) {
      ++status.fileCount;
      status.totalBytes += file.size;
    });
    imports.push_back(std::move(status));
  }
  return imports;
}

}  // namespace

ImportStatus readImportStatus(const AppData& appData) {
  return {gameImportStatus(appData.gameResourceRoot()), modImportStatus(appData.modImportRoot())};
}

}  // namespace veldrun::shell
