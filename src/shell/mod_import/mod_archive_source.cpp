// Filling a mod import from ZIP archives through the validated archive core.
// Entries are streamed to disk through a fixed buffer and counted while they
// stream, so a false declared size cannot push the import past its limits.
// Only regular files are written, with our own permissions: encrypted, link
// and device entries are refused, so an archive never creates a link.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <vector>

#include "common/text.h"
#include "engine/storage/archive/archive_fault.h"
#include "engine/storage/archive/archive_reader.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/import_limits.h"
#include "shell/mod_import/imported_path.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

constexpr const char* kExtractionLimit = "The selected archives exceed the safe extraction limit.";
constexpr ArchiveFormat kZipOnly[] = {ArchiveFormat::Zip};

// The import's texts for a refusal of the archive core that concerns one entry.
ShellError entryRefusal(const ArchiveFault& fault, const std::string& path) {
  // Most texts name the entry as the archive gives it (fault.entry()), while size mismatches and
  // damage use the cleaned path of the entry being written.
  switch (fault.kind()) {
    case ArchiveFaultKind::Encrypted:
      return ShellError("Encrypted mod archive entries are not supported: " + fault.entry());
    case ArchiveFaultKind::SymbolicLink:
    case ArchiveFaultKind::HardLink:
      return ShellError("Links are not supported in a mod archive: " + fault.entry());
    case ArchiveFaultKind::SpecialEntry:
      return ShellError("Mod archive entry is not a regular file: " + fault.entry());
    case ArchiveFaultKind::UnreadableName:
      return ShellError("Could not read mod archive entry: the entry name is not readable text");
    case ArchiveFaultKind::TooManyEntries:
      return ShellError("The selected archives contain too many files.");
    case ArchiveFaultKind::EntryTooLarge:
      return ShellError("Mod archive entry is too large: " + fault.entry());
    case ArchiveFaultKind::ExtractionLimit:
    case ArchiveFaultKind::CompressionRatio:
      return ShellError(kExtractionLimit);
    case ArchiveFaultKind::SizeMismatch:
      return ShellError("Truncated mod archive entry: " + path);
    case ArchiveFaultKind::Damaged:
      if (!path.empty())
        return ShellError("Could not extract mod archive entry " + path + ": " + fault.what());
      return ShellError(std::string("Could not read mod archive entry: ") + fault.what());
    case ArchiveFaultKind::Unreadable:
    case ArchiveFaultKind::OtherFormat:
      break;
  }
  return ShellError(std::string("The selected mod archive is not a valid ZIP: ") + fault.what());
}

// One object serves all the selected archives, so the budget and the record of written files carry
// over from one to the next. That makes the limits apply to the sum and lets a later archive
// replace files of an earlier one. It keeps references to the staging path and the listener, which
// must outlive it.
class ArchiveExtraction {
 public:
  ArchiveExtraction(const std::string& staging, const ProgressListener& progress)
      : staging_(staging),
        progress_(progress),
        folders_(openFolderOrFail(staging, "Could not create mod folder: ")) {}

  void extract(const std::string& archivePath) {
    std::error_code error;
    // The path is resolved before its kind is tested, so the test and the opening below both use
    // the resolved file.
    const std::string resolved = canonicalPath(archivePath, error);
    if (error) failWithOsError("Could not open mod archive " + archivePath + ": ", error);
    if (entryKind(resolved, error) != EntryKind::RegularFile) {
      throw ShellError("The selected mod archive is not a file: " + archivePath);
    }
    ArchiveInput input;
    try {
      input = archiveInputOfFile(resolved);
    } catch (const Error& e) {
      throw ShellError("Could not read mod archive " + archivePath + ": " + e.what());
    }
    std::string path;  // of the entry being written, for messages
    // Stays true until the reader has delivered an entry, which decides how damage is worded
    // below.
    bool first = true;
    try {
      ArchiveReader reader(std::move(input), kZipOnly);
      while (std::optional<ArchiveEntry> entry = reader.next()) {
        first = false;
        // Cleared so that an entry failing before its own path is known is not reported under the
        // previous one's name.
        path.clear();
        this->entry(reader, *entry, path);
      }
    } catch (const ArchiveFault& fault) {
      // Damage before the first entry means the file could not be read as a ZIP at all, so no
      // entry is blamed.
      if (first && fault.kind() == ArchiveFaultKind::Damaged) {
        throw ShellError(std::string("The selected mod archive is not a valid ZIP: ") + fault.what());
      }
      throw entryRefusal(fault, path);
    }
  }

  bool extractedAny() const { return !written_.empty(); }

 private:
  // Handles one entry: check the name, refuse special kinds, charge the budget, remove an overlaid
  // file, then create and stream the new one. A failure part way leaves a partial file, which
  // importModSource removes with the staging folder.
  void entry(ArchiveReader& reader, const ArchiveEntry& entry, std::string& path) {
    std::optional<std::vector<std::string>> segments = importedPathSegments(entry.name);
    if (!segments) return;
    refuseUnlessPlain(entry);
    if (entry.folder()) return;
    path = joinWithSlashes(*segments);
    budget_.countEntry(entry.name);
    // Charged before anything is created. An entry with no declared size is held by the count
    // taken while it streams.
    if (entry.declaredSize) budget_.addDeclared(entry.name, *entry.declaredSize);

    // If one archive holds Rules.INI and a later one rules.ini, both have the key rules.ini. The
    // earlier file is unlinked and the new one is written in its own spelling. The same happens
    // for duplicates within one archive.
    std::string key = text::toLowerAscii(path);
    if (auto earlier = written_.find(key); earlier != written_.end()) {
      // A file that is already gone is fine, as the aim is just to free the name.
      if (::unlinkat(folders_.root(), earlier->second.c_str(), 0) != 0 && errno != ENOENT) {
        failWithOsError("Could not replace overlaid mod file " + earlier->second + ": ", lastOsError());
      }
      // The budget is not given back, so replaced files still count towards the limits.
      written_.erase(earlier);
    }
    std::error_code kindError;
    // The error is ignored because a missing path is the usual case; only an existing folder
    // matters here.
    if (entryKind(staging_ + "/" + path, kindError) == EntryKind::Directory) {
      throw ShellError("A mod archive file conflicts with a folder: " + path);
    }
    std::error_code error;
    // For a/b/c.ini this passes a and b, and the last segment becomes the file name. The
    // descriptor stays with folders_, so it is not closed here.
    int parent = folders_.open(std::span(*segments).first(segments->size() - 1), error);
    if (error) failWithOsError("Could not create mod folder: ", error);
    UniqueFd out = createNewFileAt(parent, segments->back(), error);
    if (error) failWithOsError("Could not create extracted mod file " + path + ": ", error);
    // Recorded before the data arrives, so the progress reports below already count this file. The
    // key is moved from and must not be used afterwards.
    written_.emplace(std::move(key), path);

    reader.extract(entry, budget_, [&](std::span<const uint8_t> bytes) {
      std::span<const char> text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (std::error_code failure = writeAll(out.get(), text))
        failWithOsError("Could not write extracted mod file " + path + ": ", failure);
      // The totals stay 0 because the amount to extract is not added up beforehand.
      report(progress_, {.stage = ImportProgress::Stage::Copying,
                         .doneFiles = written_.size(),
                         .doneBytes = budget_.extractedBytes()});
    });
  }

  const std::string& staging_;
  const ProgressListener& progress_;
  FolderMaker folders_;
  // Initialised once per object and not reset between archives.
  ExtractionBudget budget_{ExtractionLimits{.maxEntries = kMaxImportFiles,
                                            .maxEntryBytes = kMaxImportFileBytes,
                                            .maxTotalBytes = kMaxImportTotalBytes}};
  // The value keeps the spelling used on disk, which unlinkat needs on a case-sensitive file
  // system.
  std::map<std::string, std::string> written_;  // lower-cased path -> path of the file it produced
};

}  // namespace

// Archives are extracted in the order given, which is what makes later ones win. The first one's
// file name becomes the source name.
std::string fillFromModArchives(const std::vector<std::string>& archivePaths, const std::string& staging,
                                const ProgressListener& progress) {
  ArchiveExtraction extraction(staging, progress);
  std::string sourceName;
  for (size_t i = 0; i < archivePaths.size(); ++i) {
    extraction.extract(archivePaths[i]);
    if (i == 0) sourceName = std::filesystem::path(archivePaths[i]).filename().string();
  }
  // Tested after the last archive, so one without usable files is accepted if another supplied
  // some.
  if (!extraction.extractedAny()) throw ShellError("The selected archives contain no usable game files.");
  return sourceName.empty() ? kFallbackModSourceName : sourceName;
}

}  // namespace veldrun::shell
