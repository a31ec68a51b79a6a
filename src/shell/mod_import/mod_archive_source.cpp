// Filling a mod import from ZIP archives (libarchive). Entries are streamed
// to disk through a fixed buffer and counted while they stream, so a false
// declared size cannot push the import past its limits. Only regular files
// are written, with our own permissions: an archive never creates a link.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "common/log.h"
#include "common/text.h"
#include "shell/files/no_follow.h"
#include "shell/files/os_error.h"
#include "shell/import_limits.h"
#include "shell/mod_import/imported_path.h"
#include "shell/mod_import/mod_sources.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

constexpr size_t kExtractBuffer = size_t{1} << 20;
constexpr const char* kExtractionLimit = "The selected archives exceed the safe extraction limit.";

// libarchive converts entry names into the thread's locale: a UTF-8 locale
// for the reading thread makes every name arrive as UTF-8 text.
class Utf8NamesOnThisThread {
 public:
  Utf8NamesOnThisThread() : locale_(::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
    if (locale_) previous_ = ::uselocale(locale_);
  }
  ~Utf8NamesOnThisThread() {
    if (!locale_) return;
    ::uselocale(previous_);
    ::freelocale(locale_);
  }
  Utf8NamesOnThisThread(const Utf8NamesOnThisThread&) = delete;
  Utf8NamesOnThisThread& operator=(const Utf8NamesOnThisThread&) = delete;
  bool active() const { return locale_ != static_cast<locale_t>(0); }

 private:
  locale_t locale_;
  locale_t previous_ = static_cast<locale_t>(0);
};

using ArchivePtr = std::unique_ptr<archive, decltype(&::archive_read_free)>;

std::string archiveError(archive* reader) {
  const char* message = ::archive_error_string(reader);
  return message ? message : "unknown archive error";
}

class ArchiveExtraction {
 public:
  ArchiveExtraction(const std::string& staging, const ProgressListener& progress)
      : staging_(staging),
        progress_(progress),
        buffer_(kExtractBuffer),
        folders_(openFolderOrFail(staging, "Could not create mod folder: ")) {}

  void extract(const std::string& archivePath) {
    std::error_code error;
    const std::string resolved = canonicalPath(archivePath, error);
    if (error) failWithOsError("Could not open mod archive " + archivePath + ": ", error);
    if (entryKind(resolved, error) != EntryKind::RegularFile) {
      throw ShellError("The selected mod archive is not a file: " + archivePath);
    }
    UniqueFd file(::open(resolved.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) failWithOsError("Could not read mod archive " + archivePath + ": ", lastOsError());

    Utf8NamesOnThisThread utf8Names;
    ArchivePtr reader(::archive_read_new(), &::archive_read_free);
    if (!reader || !utf8Names.active()) {
      throw ShellError("Could not read mod archive " + archivePath + ": the ZIP reader could not be set up");
    }
    ::archive_read_support_format_zip_seekable(reader.get());
    // Names without the UTF-8 flag are in the ZIP format's own code page.
    if (::archive_read_set_options(reader.get(), "zip:hdrcharset=CP437") != ARCHIVE_OK) {
      throw ShellError("Could not read mod archive " + archivePath + ": " + archiveError(reader.get()));
    }
    if (::archive_read_open_fd(reader.get(), file.get(), 64 * 1024) != ARCHIVE_OK) {
      throw ShellError("The selected mod archive is not a valid ZIP: " + archiveError(reader.get()));
    }
    bool first = true;
    while (true) {
      archive_entry* entry = nullptr;
      int status = ::archive_read_next_header(reader.get(), &entry);
      if (status == ARCHIVE_EOF) break;
      if (status != ARCHIVE_OK) {
        throw ShellError(
            (first ? "The selected mod archive is not a valid ZIP: " : "Could not read mod archive entry: ") +
            archiveError(reader.get()));
      }
      first = false;
      this->entry(reader.get(), entry);
    }
  }

  bool extractedAny() const { return !written_.empty(); }

 private:
  void entry(archive* reader, archive_entry* entry) {
    const char* name = ::archive_entry_pathname_utf8(entry);
    if (!name) throw ShellError("Could not read mod archive entry: the entry name is not readable text");
    std::optional<std::vector<std::string>> segments = importedPathSegments(name);
    if (!segments || ::archive_entry_filetype(entry) == AE_IFDIR) return;
    std::string path = joinWithSlashes(*segments);
    if (::archive_entry_filetype(entry) != AE_IFREG) {
      log::warn("Shell", "Skipping mod archive entry {}: only plain files are imported", path);
      return;
    }
    if (++entryCount_ > kMaxImportFiles) throw ShellError("The selected archives contain too many files.");
    const bool sizeKnown = ::archive_entry_size_is_set(entry) != 0;
    const uint64_t declared =
        sizeKnown ? static_cast<uint64_t>(std::max<la_int64_t>(0, ::archive_entry_size(entry))) : 0;
    if (declared > kMaxImportFileBytes)
      throw ShellError(std::string("Mod archive entry is too large: ") + name);

    std::string key = text::toLowerAscii(path);
    if (auto earlier = written_.find(key); earlier != written_.end()) {
      if (::unlinkat(folders_.root(), earlier->second.c_str(), 0) != 0 && errno != ENOENT) {
        failWithOsError("Could not replace overlaid mod file " + earlier->second + ": ", lastOsError());
      }
      written_.erase(earlier);
    }
    std::error_code kindError;
    if (entryKind(staging_ + "/" + path, kindError) == EntryKind::Directory) {
      throw ShellError("A mod archive file conflicts with a folder: " + path);
    }
    std::error_code error;
    int parent = folders_.open(std::span(*segments).first(segments->size() - 1), error);
    if (error) failWithOsError("Could not create mod folder: ", error);
    UniqueFd out = createNewFileAt(parent, segments->back(), error);
    if (error) failWithOsError("Could not create extracted mod file " + path + ": ", error);
    written_.emplace(std::move(key), path);

    uint64_t entryBytes = 0;
    bool complete = stream(reader, out.get(), path, entryBytes);
    if (sizeKnown && entryBytes != declared) throw ShellError("Truncated mod archive entry: " + path);
    if (!complete)
      throw ShellError("Could not extract mod archive entry " + path + ": " + archiveError(reader));
  }

  // False when the reader failed (the reader may notice a false size before
  // we do, so the size is compared first).
  bool stream(archive* reader, int out, const std::string& path, uint64_t& entryBytes) {
    while (true) {
      la_ssize_t n = ::archive_read_data(reader, buffer_.data(), buffer_.size());
      if (n == 0) return true;
      if (n < 0) return false;
      entryBytes += static_cast<uint64_t>(n);
      totalBytes_ += static_cast<uint64_t>(n);
      if (entryBytes > kMaxImportFileBytes || totalBytes_ > kMaxImportTotalBytes)
        throw ShellError(kExtractionLimit);
      if (std::error_code error = writeAll(out, std::span(buffer_.data(), static_cast<size_t>(n))))
        failWithOsError("Could not write extracted mod file " + path + ": ", error);
      report(
          progress_,
          {.stage = ImportProgress::Stage::Copying, .doneFiles = written_.size(), .doneBytes = totalBytes_});
    }
  }

  const std::string& staging_;
  const ProgressListener& progress_;
  std::vector<char> buffer_;
  FolderMaker folders_;
  std::map<std::string, std::string> written_;  // lower-cased path -> path of the file it produced
  uint64_t entryCount_ = 0;
  uint64_t totalBytes_ = 0;
};

}  // namespace

std::string fillFromModArchives(const std::vector<std::string>& archivePaths, const std::string& staging,
                                const ProgressListener& progress) {
  ArchiveExtraction extraction(staging, progress);
  std::string sourceName;
  for (size_t i = 0; i < archivePaths.size(); ++i) {
    extraction.extract(archivePaths[i]);
    if (i == 0) sourceName = std::filesystem::path(archivePaths[i]).filename().string();
  }
  if (!extraction.extractedAny()) throw ShellError("The selected archives contain no usable game files.");
  return sourceName.empty() ? kFallbackModSourceName : sourceName;
}

}  // namespace veldrun::shell
