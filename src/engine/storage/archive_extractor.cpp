#include "engine/storage/archive_extractor.h"

#include <archive.h>
#include <archive_entry.h>
#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/extraction_limits.h"
#include "engine/storage/storage_errors.h"

namespace veldrun {

namespace {

constexpr size_t kReadBlock = 1 << 16;

struct ArchiveFreer {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveFreer>;

// libarchive's text for the last failure, which it may not have.
const char* archiveErrorText(archive* reader) {
  const char* text = archive_error_string(reader);
  return text ? text : "unknown";
}

ArchiveReader openReader(const std::filesystem::path& path) {
  ArchiveReader reader(archive_read_new());
  if (!reader) throw IOError("Out of memory opening an archive");
  archive_read_support_filter_all(reader.get());
  archive_read_support_format_all(reader.get());
  if (archive_read_open_filename(reader.get(), path.c_str(), kReadBlock) != ARCHIVE_OK) {
    throw IOError(fmt::format("The archive \"{}\" cannot be read: {}", path.filename().string(),
                              archiveErrorText(reader.get())));
  }
  return reader;
}

// Whether a folder of the path (not its leaf) is called `folder`; any path when it is empty.
bool isInsideFolder(std::string_view path, std::string_view folder) {
  if (folder.empty()) return true;
  std::vector<std::string_view> segments = text::split(path, '/');
  return std::any_of(segments.begin(), segments.end() - 1,
                     [&](std::string_view segment) { return text::equalsIgnoreCase(segment, folder); });
}

// The pattern a member belongs to, or -1. Only regular files with safe paths qualify.
int patternOf(archive_entry* entry, const std::vector<std::string>& patterns, std::string_view insideFolder,
              std::string& normalized) {
  const char* raw = archive_entry_pathname_utf8(entry);
  if (!raw) raw = archive_entry_pathname(entry);
  if (!raw) return -1;
  if (archive_entry_filetype(entry) != AE_IFREG || archive_entry_hardlink(entry) ||
      archive_entry_symlink(entry)) {
    return -1;
  }
  std::optional<std::string> safe = tryNormalizeGamePath(raw);
  if (!safe) {
    log::warn("GameRes", "Skipping the unsafe archive member {}", quotedName(raw));
    return -1;
  }
  normalized = std::move(*safe);
  if (!isInsideFolder(normalized, insideFolder)) return -1;
  std::string_view leaf = gamePathLeaf(normalized);
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (matchesLeafPattern(leaf, patterns[i])) return static_cast<int>(i);
  }
  return -1;
}

[[noreturn]] void throwUnreadable(archive* reader, const std::string& name) {
  throw IOError("The archive member " + quotedName(name) + " cannot be read: " + archiveErrorText(reader));
}

// Streams the current member into `target` as `stored`. A member whose header
// gives no size is read into memory first (under the cap). Returns its size.
uint64_t extractMember(archive* reader, archive_entry* entry, const std::string& name,
                       RealFileSystemDir& target, const std::string& stored) {
  if (!archive_entry_size_is_set(entry)) {
    std::vector<uint8_t> bytes;
    uint8_t block[kReadBlock];
    for (la_ssize_t n; (n = archive_read_data(reader, block, sizeof block)) != 0;) {
      if (n < 0) throwUnreadable(reader, name);
      checkExtractedFileSize(name, bytes.size() + static_cast<size_t>(n));
      bytes.insert(bytes.end(), block, block + n);
    }
    target.writeFile(VirtualFile::fromBytes(bytes, stored), stored);
    return bytes.size();
  }
  uint64_t size = static_cast<uint64_t>(archive_entry_size(entry));
  checkExtractedFileSize(name, size);
  // Chunks are asked for in order, so the archive's own cursor serves them.
  target.writeStream(stored, size, [&](uint64_t, std::span<uint8_t> out) -> size_t {
    la_ssize_t n = archive_read_data(reader, out.data(), out.size());
    if (n < 0) throwUnreadable(reader, name);
    return static_cast<size_t>(n);
  });
  // What the header promised must be all there is.
  uint8_t extra;
  if (archive_read_data(reader, &extra, 1) != 0) {
    throw IOError("The archive member " + quotedName(name) + " is longer than its header says");
  }
  return size;
}

}  // namespace

bool matchesLeafPattern(std::string_view leaf, std::string_view pattern) {
  // Iterative glob with "*" only.
  size_t l = 0, p = 0, star = std::string_view::npos, resume = 0;
  while (l < leaf.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = l;
    } else if (p < pattern.size() && text::asciiLower(pattern[p]) == text::asciiLower(leaf[l])) {
      ++p, ++l;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      l = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::vector<ExtractedFile>> extractArchiveMembers(const std::filesystem::path& path,
                                                              const std::vector<std::string>& patterns,
                                                              RealFileSystemDir& target,
                                                              std::string_view insideFolder) {
  // First pass: what would be written, so the caps and the free space are
  // checked before anything is.
  uint64_t total = 0;
  {
    ArchiveReader reader = openReader(path);
    archive_entry* entry = nullptr;
    std::string normalized;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
      if (patternOf(entry, patterns, insideFolder, normalized) < 0) continue;
      uint64_t size = archive_entry_size_is_set(entry) ? static_cast<uint64_t>(archive_entry_size(entry)) : 0;
      checkExtractedFileSize(normalized, size);
      total += size;
      checkExtractionBudget(total, target.getNativeHandle());
    }
  }
  checkExtractionBudget(total, target.getNativeHandle());

  std::vector<std::vector<ExtractedFile>> extracted(patterns.size());
  ArchiveReader reader = openReader(path);
  archive_entry* entry = nullptr;
  std::string normalized;
  uint64_t written = 0;
  int status;
  while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
    int pattern = patternOf(entry, patterns, insideFolder, normalized);
    if (pattern < 0) continue;
    std::string stored = text::toLowerAscii(gamePathLeaf(normalized));
    uint64_t size = extractMember(reader.get(), entry, normalized, target, stored);
    written += size;
    if (written > kMaxExtractedTotalSize) checkExtractionBudget(written, target.getNativeHandle());
    extracted[static_cast<size_t>(pattern)].push_back({normalized, stored, size});
  }
  if (status != ARCHIVE_EOF) {
    throw IOError(fmt::format("The archive \"{}\" is damaged: {}", path.filename().string(),
                              archiveErrorText(reader.get())));
  }
  return extracted;
}

}  // namespace veldrun
