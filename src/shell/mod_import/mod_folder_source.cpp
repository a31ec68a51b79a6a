// Filling a mod import from one extracted mod folder.
#include <map>
#include <set>

#include "common/text.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/files/tree_copy.h"
#include "shell/import_limits.h"
#include "shell/mod_import/imported_path.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

struct FolderFile {
  WalkedFile file;
  std::vector<std::string> segments;
  std::string path;
};

}  // namespace

const WalkTexts& modFolderWalkTexts() {
  static const WalkTexts texts{"Could not inspect mod files: ",
                               "Symbolic links are not supported in a mod folder: "};
  return texts;
}

std::vector<std::string> importedPathOfWalkedFile(const WalkedFile& file) {
  std::string relative = joinWithSlashes(file.components);
  std::optional<std::vector<std::string>> segments = importedPathSegments(relative);
  if (!segments) throw ShellError("Imported file has an empty path: " + file.fullPath);
  return std::move(*segments);
}

std::string fillFromModFolder(const std::string& sourcePath, const std::string& staging,
                              const ProgressListener& progress) {
  std::error_code error;
  const std::string folder = canonicalPath(sourcePath, error);
  if (error) failWithOsError("Could not open the selected mod folder: ", error);
  if (entryKind(folder, error) != EntryKind::Directory)
    throw ShellError("The selected mod path is not a folder.");
  std::string sourceName = folder.substr(folder.rfind('/') + 1);
  if (sourceName.empty()) sourceName = kFallbackModSourceName;

  std::vector<FolderFile> files;
  uint64_t totalBytes = 0;
  walkFolder(folder, modFolderWalkTexts(), [&](WalkedFile&& file) {
    std::vector<std::string> segments = importedPathOfWalkedFile(file);
    std::string path = joinWithSlashes(segments);
    if (file.size > kMaxImportFileBytes) throw ShellError("Mod file is larger than 2 GiB: " + path);
    if (files.size() >= kMaxImportFiles) throw ShellError("The selected mod contains too many files.");
    totalBytes += file.size;
    files.push_back({std::move(file), std::move(segments), std::move(path)});
  });
  if (files.empty()) throw ShellError("The selected mod folder contains no readable files.");
  if (totalBytes > kMaxImportTotalBytes) throw ShellError("The selected mod folder is larger than 8 GiB.");

  TreeCopier copier(folder, staging, "Could not create mod folder: ");
  std::set<std::string> seen;
  ImportProgress done{
      .stage = ImportProgress::Stage::Copying, .totalFiles = files.size(), .totalBytes = totalBytes};
  for (const FolderFile& entry : files) {
    if (!seen.insert(text::toLowerAscii(entry.path)).second) {
      throw ShellError("Case-insensitive filename collision: " + entry.path);
    }
    copier.copy(entry.file.names, entry.segments, entry.file.size, "Could not copy " + entry.path + ": ");
    ++done.doneFiles;
    done.doneBytes += entry.file.size;
    report(progress, done);
  }
  return sourceName;
}

std::vector<ModImportFile> listModStaging(const std::string& staging) {
  std::map<std::string, ModImportFile> byLowerPath;  // sorted as the result must be
  uint64_t totalBytes = 0;
  walkFolder(staging, modFolderWalkTexts(), [&](WalkedFile&& file) {
    std::string path = joinWithSlashes(importedPathOfWalkedFile(file));
    std::string key = text::toLowerAscii(path);
    if (byLowerPath.contains(key)) throw ShellError("Case-insensitive filename collision: " + path);
    totalBytes += file.size;
    byLowerPath.emplace(std::move(key), ModImportFile{std::move(path), file.size});
  });
  if (byLowerPath.empty()) throw ShellError("The selected mod contains no readable files.");
  if (totalBytes > kMaxImportTotalBytes) throw ShellError("The selected mod exceeds the safe storage limit.");
  std::vector<ModImportFile> files;
  files.reserve(byLowerPath.size());
  for (auto& [key, file] : byLowerPath) files.push_back(std::move(file));
  return files;
}

}  // namespace veldrun::shell
