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

// A function-local static, so the returned reference stays valid for every caller, including the
// status listing.
const WalkTexts& modFolderWalkTexts() {
  static const WalkTexts texts{"Could not inspect mod files: ",
                               "Symbolic links are not supported in a mod folder: "};
  return texts;
}

// Applies the rules for archive names to a walked file. A file whose own name is a\b therefore
// becomes b inside folder a, and a name with a colon is refused.
std::vector<std::string> importedPathOfWalkedFile(const WalkedFile& file) {
  std::string relative = joinWithSlashes(file.components);
  std::optional<std::vector<std::string>> segments = importedPathSegments(relative);
  if (!segments) throw ShellError("Imported file has an empty path: " + file.fullPath);
  return std::move(*segments);
}

// Gathers and checks the whole folder without writing anything, so a refusal for size, count or
// name comes before the first copy.
ModFolderListing listModFolder(const std::string& sourcePath) {
  std::error_code error;
  ModFolderListing listing;
  listing.folder = canonicalPath(sourcePath, error);
  if (error) failWithOsError("Could not open the selected mod folder: ", error);
  if (entryKind(listing.folder, error) != EntryKind::Directory)
    throw ShellError("The selected mod path is not a folder.");
  // The text after the last slash: /home/me/MyMod gives MyMod, while the root folder / gives an
  // empty name and takes the fallback.
  listing.sourceName = listing.folder.substr(listing.folder.rfind('/') + 1);
  if (listing.sourceName.empty()) listing.sourceName = kFallbackModSourceName;

  walkFolder(listing.folder, modFolderWalkTexts(), [&](WalkedFile&& file) {
    std::vector<std::string> segments = importedPathOfWalkedFile(file);
    std::string path = joinWithSlashes(segments);
    if (file.size > kMaxImportFileBytes) throw ShellError("Mod file is larger than 2 GiB: " + path);
    // Tested before the entry is added, so exactly kMaxImportFiles files are still accepted.
    if (listing.files.size() >= kMaxImportFiles)
      throw ShellError("The selected mod contains too many files.");
    listing.totalBytes += file.size;
    listing.files.push_back({std::move(file), std::move(segments), std::move(path)});
  });
  if (listing.files.empty()) throw ShellError("The selected mod folder contains no readable files.");
  if (listing.totalBytes > kMaxImportTotalBytes)
    throw ShellError("The selected mod folder is larger than 8 GiB.");
  // Paths differing only in ASCII case, such as Art.mix and art.mix, are an error here, unlike in
  // archives, where the later one wins.
  std::set<std::string> seen;
  for (const ModFolderFile& entry : listing.files) {
    if (!seen.insert(text::toLowerAscii(entry.path)).second) {
      throw ShellError("Case-insensitive filename collision: " + entry.path);
    }
  }
  return listing;
}

std::string fillFromModFolder(const std::string& sourcePath, const std::string& staging,
                              const ProgressListener& progress) {
  ModFolderListing listing = listModFolder(sourcePath);
  TreeCopier copier(listing.folder, staging, "Could not create mod folder: ");
  ImportProgress done{.stage = ImportProgress::Stage::Copying,
                      .totalFiles = listing.files.size(),
                      .totalBytes = listing.totalBytes};
  for (const ModFolderFile& entry : listing.files) {
    // The source is opened by the names the walk found and the copy is placed by the checked
    // segments, since the two can differ.
    copier.copy(entry.file.names, entry.segments, entry.file.size, "Could not copy " + entry.path + ": ");
    ++done.doneFiles;
    done.doneBytes += entry.file.size;
    // Reported after the counters advance, so the last report equals the totals.
    report(progress, done);
  }
  return listing.sourceName;
}

// Builds the result from what is on disk in staging, not from the source listing, so both kinds of
// import get the same final check of paths, collisions and total size.
std::vector<ModImportFile> listModStaging(const std::string& staging) {
  // The lower-cased key both detects collisions and puts the files in the promised order.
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
  // The keys are dropped; each file keeps its original spelling.
  for (auto& [key, file] : byLowerPath) files.push_back(std::move(file));
  return files;
}

}  // namespace veldrun::shell
