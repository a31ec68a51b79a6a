#include "shell/game_import/game_import.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "common/log.h"
#include "common/text.h"
#include "shell/clock.h"
#include "shell/files/folder_walk.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/files/tree_copy.h"
#include "shell/game_import/game_manifest.h"
#include "shell/game_import/game_root.h"
#include "shell/import_limits.h"
#include "shell/scheme/resource_path.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

constexpr const char* kLogComponent = "veldrun_desktop_lib";

struct SourceRecord {
  WalkedFile file;
  std::string walkPath;
  std::vector<std::string> finalComponents;
  std::string finalPath;
};

// The stored parts of a walked file's names: the game's own paths separate
// folders with "\", so a name holding one is split there; every part must be
// one the resource scheme would serve, not empty, at most 255 bytes. None
// when a name or a part is unsafe.
std::optional<std::vector<std::string>> safeGameParts(const std::vector<std::string>& names) {
  std::vector<std::string> parts;
  for (const std::string& name : names) {
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos)
      return std::nullopt;
    for (std::string_view part : text::split(name, '\\')) {
      if (part.empty() || part.size() > kMaxComponentBytes || !isSafeResourceSegment(part))
        return std::nullopt;
      parts.emplace_back(part);
    }
  }
  return parts;
}

std::string canonicalFolder(const std::string& sourcePath) {
  std::error_code error;
  std::string folder = canonicalPath(sourcePath, error);
  if (error) failWithOsError("Could not open the selected game folder: ", error);
  if (entryKind(folder, error) != EntryKind::Directory)
    throw ShellError("The selected game path is not a folder.");
  return folder;
}

std::vector<SourceRecord> gatherRecords(const std::string& root, uint64_t& totalBytes,
                                        const ProgressListener& progress) {
  std::vector<SourceRecord> records;
  const WalkTexts texts{"Could not inspect game files: ",
                        "Symbolic links are not supported in the game folder: "};
  walkFolder(root, texts, [&](WalkedFile&& file) {
    std::optional<std::vector<std::string>> parts = safeGameParts(file.components);
    if (!parts) throw ShellError("Unsafe game-resource path: " + file.fullPath);
    file.components = std::move(*parts);
    if (file.components.size() > kMaxPathComponents)
      throw ShellError("Invalid game-resource path: " + file.fullPath);
    std::string walkPath = joinWithSlashes(file.components);
    if (text::equalsIgnoreCase(walkPath, kManifestFileName)) return;
    if (file.size > kMaxImportFileBytes) throw ShellError("Game file is larger than 2 GiB: " + walkPath);
    if (records.size() >= kMaxImportFiles)
      throw ShellError("The selected game folder contains too many files.");
    totalBytes += file.size;
    records.push_back(SourceRecord{
        .file = std::move(file), .walkPath = std::move(walkPath), .finalComponents = {}, .finalPath = {}});
    if (records.size() % 1000 == 0) {
      report(
          progress,
          {.stage = ImportProgress::Stage::Scanning, .doneFiles = records.size(), .doneBytes = totalBytes});
    }
  });
  if (records.empty()) throw ShellError("The selected game folder contains no readable files.");
  if (totalBytes > kMaxImportTotalBytes) throw ShellError("The selected game folder is larger than 8 GiB.");
  return records;
}

// Final paths below the game root; a file that would land on our own
// manifest is dropped (and not counted), like a manifest at the top of the
// picked folder.
void assignFinalPaths(std::vector<SourceRecord>& records, uint64_t& totalBytes) {
  std::vector<std::vector<std::string>> walkPaths;
  walkPaths.reserve(records.size());
  for (const SourceRecord& record : records) walkPaths.push_back(record.file.components);
  const std::vector<std::string> prefix = findGameRootPrefix(walkPaths);

  std::vector<SourceRecord> kept;
  kept.reserve(records.size());
  std::set<std::string> seen;
  for (SourceRecord& record : records) {
    record.finalComponents = stripGameRoot(record.file.components, prefix);
    record.finalPath = joinWithSlashes(record.finalComponents);
    if (record.finalPath.empty()) continue;
    if (text::equalsIgnoreCase(record.finalPath, kManifestFileName)) {
      totalBytes -= record.file.size;
      continue;
    }
    if (!seen.insert(text::toLowerAscii(record.finalPath)).second) {
      throw ShellError("Duplicate game-resource path: " + record.finalPath);
    }
    kept.push_back(std::move(record));
  }
  records = std::move(kept);
}

void requireGameFiles(const std::vector<SourceRecord>& records) {
  std::string missing;
  for (const char* required : kRequiredGameFiles) {
    bool found = std::any_of(records.begin(), records.end(), [&](const SourceRecord& r) {
      return text::equalsIgnoreCase(r.finalPath, required);
    });
    if (found) continue;
    if (!missing.empty()) missing += ", ";
    missing += required;
  }
  if (!missing.empty()) {
    throw ShellError("This is not a complete Red Alert 2 / Yuri's Revenge folder. Missing: " + missing);
  }
}

void copyRecords(const std::string& sourceRoot, const std::string& staging,
                 const std::vector<SourceRecord>& records, uint64_t totalBytes,
                 const ProgressListener& progress) {
  TreeCopier copier(sourceRoot, staging, "Could not create game-resource folder: ");
  ImportProgress done{
      .stage = ImportProgress::Stage::Copying, .totalFiles = records.size(), .totalBytes = totalBytes};
  report(progress, done);
  for (const SourceRecord& record : records) {
    copier.copy(record.file.names, record.finalComponents, record.file.size,
                "Could not copy " + record.walkPath + ": ");
    ++done.doneFiles;
    done.doneBytes += record.file.size;
    report(progress, done);
  }
}

void writeManifest(const std::string& staging, const std::vector<SourceRecord>& records) {
  GameManifest manifest{.generation = newImportGeneration(), .files = {}};
  manifest.files.reserve(records.size());
  for (const SourceRecord& record : records) manifest.files.push_back({record.finalPath, record.file.size});
  std::string json = serializeManifest(manifest);
  const char* failure = "Could not write the game-resource manifest: ";
  UniqueFd folder = openFolderOrFail(staging, failure);
  std::error_code error;
  UniqueFd file = createNewFileAt(folder.get(), kManifestFileName, error);
  if (error) failWithOsError(failure, error);
  if ((error = writeAll(file.get(), json))) failWithOsError(failure, error);
}

void commit(const std::string& appFolder, const std::string& root, const std::string& staging) {
  std::string previous =
      appFolder + "/" + kPreviousGameImportPrefix + std::to_string(nanosecondsSinceEpoch());
  if (entryExists(root) && ::rename(root.c_str(), previous.c_str()) != 0) {
    failWithOsError("Could not stage the previous game import: ", lastOsError());
  }
  if (::rename(staging.c_str(), root.c_str()) != 0) {
    std::error_code error = lastOsError();
    if (entryExists(previous)) (void)::rename(previous.c_str(), root.c_str());
    (void)removeTree(staging);
    failWithOsError("Could not commit the game import: ", error);
  }
  (void)removeTree(previous);
}

}  // namespace

GameImportResult importGameDirectory(const AppData& appData, const std::string& sourcePath,
                                     const ProgressListener& progress) {
  const std::string appFolder = appData.folder();
  const std::string root = appData.gameResourceRoot();
  if (std::error_code error = createFolders(appFolder))
    failWithOsError("Could not create the app data folder: ", error);
  log::info(kLogComponent, "Importing desktop game resources from {}", sourcePath);

  const std::string sourceRoot = canonicalFolder(sourcePath);
  uint64_t totalBytes = 0;
  std::vector<SourceRecord> records = gatherRecords(sourceRoot, totalBytes, progress);
  assignFinalPaths(records, totalBytes);
  requireGameFiles(records);

  const std::string staging = appFolder + "/" + kGameImportStagingName;
  if (std::error_code error = removeTree(staging)) {
    failWithOsError("Could not clear the interrupted game import: ", error);
  }
  if (std::error_code error = createFolderExclusively(staging)) {
    failWithOsError("Could not create the game import staging folder: ", error);
  }
  try {
    copyRecords(sourceRoot, staging, records, totalBytes, progress);
    writeManifest(staging, records);
  } catch (const ShellError&) {
    (void)removeTree(staging);
    throw;
  }
  report(progress, {.stage = ImportProgress::Stage::Committing,
                    .doneFiles = records.size(),
                    .totalFiles = records.size(),
                    .doneBytes = totalBytes,
                    .totalBytes = totalBytes});
  commit(appFolder, root, staging);
  log::info(kLogComponent, "Imported {} game files ({} bytes) into {}", records.size(), totalBytes, root);
  return {records.size(), totalBytes};
}

}  // namespace veldrun::shell
