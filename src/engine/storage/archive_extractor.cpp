#include "engine/storage/archive_extractor.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/archive/archive_fault.h"
#include "engine/storage/archive/archive_reader.h"
#include "engine/storage/extraction_limits.h"
#include "engine/storage/storage_errors.h"

namespace veldrun {

namespace {

// The archive core's refusal as the import's error kind.
[[noreturn]] void throwAsIOError(const ArchiveFault& fault, const std::filesystem::path& path) {
  throw IOError(
      fmt::format("The archive \"{}\" cannot be imported: {}", path.filename().string(), fault.what()));
}

// Whether a folder of the path (not its leaf) is called `folder`; any path when it is empty.
bool isInsideFolder(std::string_view path, std::string_view folder) {
  if (folder.empty()) return true;
  std::vector<std::string_view> segments = text::split(path, '/');
  return std::any_of(segments.begin(), segments.end() - 1,
                     [&](std::string_view segment) { return text::equalsIgnoreCase(segment, folder); });
}

// The pattern a member belongs to, or -1. Only plain files with safe paths
// qualify: a game archive may well hold a link beside the game's files, and
// the import takes the files without it.
int patternOf(const ArchiveEntry& entry, const std::vector<std::string>& patterns,
              std::string_view insideFolder, std::string& normalized) {
  if (entry.kind != ArchiveEntryKind::File) return -1;
  std::optional<std::string> safe = tryNormalizeGamePath(entry.name);
  if (!safe) {
    log::warn("GameRes", "Skipping the unsafe archive member {}", quotedName(entry.name));
    return -1;
  }
  if (!isInsideFolder(*safe, insideFolder)) return -1;
  std::string_view leaf = gamePathLeaf(*safe);
  for (size_t i = 0; i < patterns.size(); ++i) {
    if (!matchesLeafPattern(leaf, patterns[i])) continue;
    refuseUnlessPlain(entry);  // an encrypted member would leave the import without it
    if (!entry.declaredSize) {
      throw IOError("The archive member " + quotedName(entry.name) + " does not declare its size");
    }
    normalized = std::move(*safe);
    return static_cast<int>(i);
  }
  return -1;
}

// Streams the current member into `target` as `stored`; the archive's
// cursor hands out the chunks in the order the writer asks for them.
void writeMember(ArchiveReader& reader, const ArchiveEntry& entry, ExtractionBudget& budget,
                 RealFileSystemDir& target, const std::string& stored) {
  reader.openEntry(entry, budget);
  target.writeStream(stored, *entry.declaredSize,
                     [&](uint64_t, std::span<uint8_t> out) { return reader.read(out); });
  // What the header promised must be all there is.
  uint8_t extra;
  reader.read(std::span(&extra, 1));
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
  ExtractionBudget budget;
  std::vector<std::vector<ExtractedFile>> extracted(patterns.size());
  try {
    // First pass: what would be written, so the caps and the free space are
    // checked before anything is.
    std::string normalized;
    for (const ArchiveEntry& entry : listArchive(archiveInputOfFile(path), kAllArchiveFormats)) {
      if (patternOf(entry, patterns, insideFolder, normalized) < 0) continue;
      budget.countEntry(entry.name);
      budget.addDeclared(entry.name, *entry.declaredSize);
    }
    checkExtractionBudget(budget.declaredBytes(), target.getNativeHandle());

    ArchiveReader reader(archiveInputOfFile(path), kAllArchiveFormats);
    while (std::optional<ArchiveEntry> entry = reader.next()) {
      int pattern = patternOf(*entry, patterns, insideFolder, normalized);
      if (pattern < 0) continue;
      std::string stored = text::toLowerAscii(gamePathLeaf(normalized));
      writeMember(reader, *entry, budget, target, stored);
      extracted[static_cast<size_t>(pattern)].push_back({normalized, stored, *entry->declaredSize});
    }
  } catch (const ArchiveFault& fault) {
    throwAsIOError(fault, path);
  }
  return extracted;
}

}  // namespace veldrun
