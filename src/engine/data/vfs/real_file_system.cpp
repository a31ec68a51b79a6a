/*
 * Presents several directories as one numbered list, storage first and served ones after, and
 * finds files in it by exact path or through a ranked index. entryIndex builds that index on first
 * use: it lists each directory, works out effective paths from the copy suffixes, sorts the
 * records best first and groups them by path and leaf. findRfsEntry and the listing methods read
 * the index, and openEntry turns a record back into a file. Adding a directory discards the index,
 * since records refer to directories by position.
 */
#include "engine/data/vfs/real_file_system.h"

#include <algorithm>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/storage_layout.h"

namespace veldrun {

namespace {

// The segments are views into `path`, so the text behind it must outlive them.
std::vector<std::string_view> segmentsOf(std::string_view path) {
  return text::split(path, '/');
}

// One number per segment, in path order: "maps (2)/ra2 (1).mix" gives 2, 1.
std::vector<int> copyIndices(std::string_view path) {
  std::vector<int> indices;
  for (std::string_view segment : segmentsOf(path)) indices.push_back(parseCopySuffix(segment).copyIndex);
  return indices;
}

// The canonical keys of one directory's files and of every folder above them.
struct DirectoryContents {
  StringSet files;
  StringSet folders;
};

// Drops a copy suffix only where the unsuffixed name exists in the same folder. With "ra2.mix"
// beside it, "ra2 (1).mix" becomes "ra2.mix"; alone, it keeps its own name.
std::string effectivePathOf(const std::string& path, const DirectoryContents& contents) {
  std::vector<std::string_view> segments = segmentsOf(path);
  std::string effective;
  std::string rawPrefix;
  for (size_t i = 0; i < segments.size(); ++i) {
    CopySuffix suffix = parseCopySuffix(segments[i]);
    bool last = i + 1 == segments.size();
    std::string chosen(segments[i]);
    if (suffix.copyIndex > 0) {
      // The candidate is built on the raw prefix, because `contents` holds paths as stored. For
      // "maps (1)/a (2).map" the second lookup is "maps (1)/a.map", even if the first segment has
      // already become "maps".
      std::string candidate = text::toLowerAscii(
          rawPrefix.empty() ? suffix.canonicalSegment : rawPrefix + "/" + suffix.canonicalSegment);
      if (last ? contents.files.contains(candidate) : contents.folders.contains(candidate)) {
        chosen = suffix.canonicalSegment;
      }
    }
    if (!effective.empty()) effective += '/';
    effective += chosen;
    if (!rawPrefix.empty()) rawPrefix += '/';
    rawPrefix.append(segments[i]);
  }
  return effective;
}

// A record with the copy index of each segment of its path, parsed once
// rather than in every comparison of the sort.
struct RankedRecord {
  RfsEntry entry;
  std::vector<int> copies;
};

// Higher directory, then higher copy indices segment by segment, then the
// shorter path, then the smaller text.
bool betterRecord(const RankedRecord& a, const RankedRecord& b) {
  // Served directories are numbered after storage, so their records rank above storage records
  // here.
  if (a.entry.directoryIndex != b.entry.directoryIndex)
    return a.entry.directoryIndex > b.entry.directoryIndex;
  // For "ra2 (1).mix" against "ra2.mix" this compares 1 with 0, and the copy wins. Segments beyond
  // the shorter path are not compared.
  for (size_t i = 0; i < std::min(a.copies.size(), b.copies.size()); ++i) {
    if (a.copies[i] != b.copies[i]) return a.copies[i] > b.copies[i];
  }
  if (a.entry.path.size() != b.entry.path.size()) return a.entry.path.size() < b.entry.path.size();
  return a.entry.path < b.entry.path;
}

}  // namespace

const CaseInsensitiveSet& RealFileSystem::excludedRootFolders() {
  return engineStorageFolders();
}

// Inserting at the front moves every other directory up by one, so directory indices obtained
// earlier no longer match.
void RealFileSystem::addRootDirectoryHandle(std::shared_ptr<const GameDirectory> directory) {
  storage_.insert(storage_.begin(), std::move(directory));
  changed();
}

void RealFileSystem::addDirectory(std::shared_ptr<const GameDirectory> directory) {
  storage_.push_back(std::move(directory));
  changed();
}

void RealFileSystem::addHttpDirectory(std::shared_ptr<const GameDirectory> directory) {
  http_.push_back(std::move(directory));
  changed();
}

// With two storage directories and one served one, index 2 becomes 0 in the served list and index
// 3 gives null.
const GameDirectory* RealFileSystem::directoryAt(size_t index) const {
  if (index < storage_.size()) return storage_[index].get();
  index -= storage_.size();
  return index < http_.size() ? http_[index].get() : nullptr;
}

const GameDirectory& RealFileSystem::directory(size_t directoryIndex) const {
  const GameDirectory* found = directoryAt(directoryIndex);
  if (!found) throw Error("No real file system directory " + std::to_string(directoryIndex));
  return *found;
}

// Goes by the directories themselves, not the index, so copy suffixes and leaf matches play no
// part. Served directories are asked only when no storage directory has the file.
VirtualFile RealFileSystem::openFile(std::string_view path) const {
  for (const auto* list : {&storage_, &http_}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      if ((*it)->containsFile(path)) return (*it)->openFile(path);
    }
  }
  throw FileNotFoundError("File " + quotedName(path) +
                          " not found in any registered real file system directories.");
}

bool RealFileSystem::containsEntry(std::string_view path) const {
  for (const auto* list : {&storage_, &http_}) {
    for (const auto& directory : *list) {
      if (directory->containsFile(path)) return true;
    }
  }
  return false;
}

// The result is kept until a directory is added, so files that appear on disk later are not seen
// before then.
const RfsEntryIndex& RealFileSystem::entryIndex() const {
  if (index_) return *index_;
  auto index = std::make_shared<RfsEntryIndex>();
  std::vector<RankedRecord> ranked;
  for (size_t d = 0; d < directoryCount(); ++d) {
    const GameDirectory& dir = directory(d);
    static const CaseInsensitiveSet none;
    // Only the first directory in the list has the engine's folders left out.
    std::vector<std::string> names = dir.listFilesRecursive(d == 0 ? excludedRootFolders() : none);
    DirectoryContents contents;
    std::vector<std::string> safe;
    for (const std::string& raw : names) {
      std::optional<std::string> normalized = tryNormalizeGamePath(raw);
      if (!normalized) {
        log::warn("RealFileSystem", "Ignoring unsafe real-file-system entry {}.", quotedName(raw));
        continue;
      }
      std::string key = text::toLowerAscii(*normalized);
      // Records each parent folder: "a/b/c.ini" adds "a" and "a/b".
      for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
        contents.folders.insert(key.substr(0, slash));
      }
      contents.files.insert(std::move(key));
      safe.push_back(std::move(*normalized));
    }
    // This needs its own pass: "ra2 (1).mix" may be listed before "ra2.mix", and `contents` must
    // be complete before suffixes are judged.
    for (std::string& path : safe) {
      std::string effective = effectivePathOf(path, contents);
      std::vector<int> copies = copyIndices(path);
      ranked.push_back({{std::move(path), d, std::move(effective)}, std::move(copies)});
    }
  }
  std::stable_sort(ranked.begin(), ranked.end(), betterRecord);
  index->all.reserve(ranked.size());
  for (RankedRecord& record : ranked) index->all.push_back(std::move(record.entry));
  // Walking the sorted records in order keeps each list best first, and the first record to claim
  // a path is the one put in `entries`.
  for (size_t i = 0; i < index->all.size(); ++i) {
    const RfsEntry& entry = index->all[i];
    std::string key = text::toLowerAscii(entry.effectivePath);
    std::string leaf(gamePathLeaf(key));
    auto [paths, first] = index->byPath.insert(key, {});
    if (first) index->entries.push_back(i);
    paths->push_back(i);
    (*index->byLeaf.insert(leaf, {}).first).push_back(i);
  }
  index_ = std::move(index);
  return *index_;
}

// The pointer refers into the cached index, so it is valid only until a directory is added.
const RfsEntry* RealFileSystem::findRfsEntry(std::string_view name) const {
  std::optional<std::string> key = tryCanonicalGameKey(name);
  if (!key) return nullptr;
  const RfsEntryIndex& index = entryIndex();
  if (const std::vector<size_t>* paths = index.byPath.find(*key)) return &index.all[paths->front()];
  // The folder part of the name is dropped here, so a request for "x/rules.ini" can return
  // "maps/rules.ini".
  if (const std::vector<size_t>* leaves = index.byLeaf.find(std::string(gamePathLeaf(*key)))) {
    return &index.all[leaves->front()];
  }
  return nullptr;
}

VirtualFile RealFileSystem::openEntry(const RfsEntry& entry) const {
  // Opens the stored path, not the effective one, so a chosen copy yields its own contents.
  return directory(entry.directoryIndex).openFile(entry.path);
}

std::vector<RfsEntry> RealFileSystem::listRfsFileEntries() const {
  std::vector<RfsEntry> entries = entryIndex().all;
  // The directory index settles ties between equal paths, which keeps the order the same on each
  // call.
  std::sort(entries.begin(), entries.end(), [](const RfsEntry& a, const RfsEntry& b) {
    if (a.path.size() != b.path.size()) return a.path.size() < b.path.size();
    if (a.path != b.path) return a.path < b.path;
    return a.directoryIndex < b.directoryIndex;
  });
  return entries;
}

std::vector<RealFileSystem::LayerFile> RealFileSystem::openFilesFromLayers(std::string_view name) const {
  std::vector<LayerFile> layers;
  std::optional<std::string> normalized = tryNormalizeGamePath(name);
  if (!normalized) return layers;
  std::string leaf(gamePathLeaf(*normalized));
  const RfsEntryIndex& index = entryIndex();
  for (size_t d = 0; d < directoryCount(); ++d) {
    const RfsEntry* best = nullptr;
    // Starting at -1 lets a file without a suffix, index 0, be chosen. Of "ra2.mix", "ra2 (1).mix"
    // and "ra2 (3).mix" the last wins, and a suffix is ignored here even when no original lies
    // beside it.
    int bestCopy = -1;
    for (const RfsEntry& entry : index.all) {
      if (entry.directoryIndex != d || entry.path.find('/') != std::string::npos) continue;
      CopySuffix suffix = parseCopySuffix(entry.path);
      if (text::equalsIgnoreCase(suffix.canonicalSegment, leaf) && suffix.copyIndex > bestCopy) {
        best = &entry;
        bestCopy = suffix.copyIndex;
      }
    }
    if (best) layers.push_back({d, best->path, openEntry(*best)});
  }
  return layers;
}

}  // namespace veldrun
