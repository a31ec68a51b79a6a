/*
 * Unpacks picked archives into one work folder of the store and offers the result as a content
 * source. The picked list is sorted and checked first. Then each archive in turn is listed,
 * extracted into a numbered subfolder and merged into the result, with overlap checks against the
 * archives before it. One budget object serves the whole run. Files keep their original path on
 * disk, while the result may show a shorter one. A failed extraction removes the work folder;
 * after success that is left to the result's dispose.
 */
#include "engine/mods/sources/archive_source_extraction.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <fmt/format.h>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/content_tree.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/storage/archive/archive_fault.h"
#include "engine/storage/archive/archive_reader.h"
#include "engine/storage/extraction_limits.h"

namespace veldrun::mods {

namespace {

// 2^53 - 1 = 9007199254740991, the top of the range in which a double holds every integer exactly.
constexpr uint64_t kMaxSafeInteger = (uint64_t{1} << 53) - 1;
constexpr const char* kExtractionLimit = "The selected archives exceed the safe extraction limit.";

struct PickedArchive {
  std::string path;  // as the source lists it
  uint64_t size = 0;
  ArchiveFormat format = ArchiveFormat::Zip;
};

// `path` and `stored` start out equal; dropping a shared top folder shortens `path` alone, giving
// "rules.ini" stored as "Mod/rules.ini". `declared` is set for every file, because the listing
// refuses a file without it, and later steps dereference it unchecked.
struct ListedEntry {
  std::string raw;
  std::string path;    // normalised; in the result
  std::string stored;  // normalised; where it is written
  bool folder = false;
  std::optional<uint64_t> declared;
};

// `archive` is the index in the sorted list of picked archives and also the name of the subfolder
// its files were written to.
struct ExtractedFile {
  std::string path;  // in the result
  size_t archive;
  std::string stored;  // below the archive's folder in the extraction folder
  uint64_t size;
};

std::string lower(std::string_view text) {
  return text::toLowerAscii(text);
}

// Without a slash, find gives npos and substr returns the whole path.
std::string firstSegment(const std::string& path) {
  return path.substr(0, path.find('/'));
}

// The picked archives sorted as they are extracted, each checked.
std::vector<PickedArchive> pickedArchives(const ContentSource& source) {
  if (source.kind != "archives") throw ContentRefusedError("The selected content is not an archive source");
  if (source.files.empty()) throw ContentRefusedError("The selected archive source contains no files");
  std::vector<ContentSourceFile> files = source.files;
  // Ignores case and falls back to the exact spelling, so the result does not depend on the order
  // of picking. This order fixes the subfolder numbers and which archive counts as the earlier one
  // in a collision.
  std::sort(files.begin(), files.end(), [](const ContentSourceFile& a, const ContentSourceFile& b) {
    std::string la = lower(a.path), lb = lower(b.path);
    return la != lb ? la < lb : a.path < b.path;
  });
  std::vector<PickedArchive> picked;
  std::map<std::string, std::string> seen;
  for (const ContentSourceFile& file : files) {
    std::optional<std::string> normalized = tryNormalizeGamePath(file.path);
    if (!normalized) throw ContentRefusedError("Unsafe archive path " + quotedName(file.path));
    // Keyed by the lower-cased normalised path, so "A.zip" and "a.zip" clash; the value keeps the
    // listed spelling for the message.
    auto [earlier, added] = seen.emplace(lower(*normalized), file.path);
    if (!added) {
      throw ContentRefusedError("Duplicate archive path " + quotedName(earlier->second) + " and " +
                                quotedName(file.path));
    }
    if (file.size > kMaxSafeInteger)
      throw ContentRefusedError("Archive has an invalid size: " + quotedName(file.path));
    std::optional<ArchiveFormat> format = archiveFormatOfName(file.path);
    if (!format) throw ContentRefusedError("Unsupported archive format: " + quotedName(file.path));
    picked.push_back({file.path, file.size, *format});
  }
  return picked;
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// pass for a value below 0x20.
bool hasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The error the user sees for a refusal of the archive core in `archive`.
[[noreturn]] void throwFault(const ArchiveFault& fault, const std::string& archive) {
  const std::string quoted = quotedName(archive);
  // Keeps the fault as the cause, so the detail behind the user's message is not lost.
  auto cause = std::make_exception_ptr(fault);
  switch (fault.kind()) {
    case ArchiveFaultKind::Unreadable:
      throw InvalidArchiveError("Archive " + quoted + " is invalid or unreadable", cause);
    case ArchiveFaultKind::OtherFormat:
      throw InvalidArchiveError("Unsupported archive format in " + quoted, cause);
    case ArchiveFaultKind::UnreadableName:
      throw InvalidArchiveError("Archive " + quoted + " has an invalid file listing", cause);
    case ArchiveFaultKind::SymbolicLink:
      throw ContentRefusedError("Archive contains a symbolic link: " + quotedName(fault.entry()), cause);
    case ArchiveFaultKind::HardLink:
    case ArchiveFaultKind::SpecialEntry:
      throw ContentRefusedError("Archive produced an unsupported entry: " + quotedName(fault.entry()), cause);
    case ArchiveFaultKind::TooManyEntries:
      throw ContentRefusedError("The selected archives contain too many files.", cause);
    case ArchiveFaultKind::EntryTooLarge:
      throw ContentRefusedError("Mod archive entry is too large: " + fault.entry(), cause);
    case ArchiveFaultKind::ExtractionLimit:
    case ArchiveFaultKind::CompressionRatio:
      throw ArchiveExtractionError(kExtractionLimit, cause);
    // These leave the switch for the general extraction error below it.
    case ArchiveFaultKind::Damaged:
    case ArchiveFaultKind::Encrypted:
    case ArchiveFaultKind::SizeMismatch:
      break;
  }
  throw ArchiveExtractionError("Archive extraction failed for " + quoted, cause);
}

// Carries the budget, the owners of every path so far and the collected files from one archive to
// the next. An instance is good for one run: `run` moves the files out, and the owner maps are not
// cleared.
class ArchiveExtraction {
 public:
  ArchiveExtraction(ModsStore& store, const ContentSource& source, const ArchiveExtractionOptions& options)
      : store_(store), source_(source), options_(options), budget_(options.limits) {}

  // Extracts every archive into `folder`; the files of the result.
  std::vector<ExtractedFile> run(const std::vector<PickedArchive>& archives, const std::string& folder) {
    for (size_t i = 0; i < archives.size(); ++i) {
      const PickedArchive& archive = archives[i];
      report(fmt::format("Preparing archive {}/{}: {}", i + 1, archives.size(), archive.path));
      std::vector<ListedEntry> entries;
      try {
        entries = list(archive);
        extract(archive, entries, folder + "/" + std::to_string(i));
      } catch (const ArchiveFault& fault) {
        throwFault(fault, archive.path);
      } catch (const ContentRefusedError&) {
        // Refusals and quota errors go on unchanged; this handler and the next must stand before
        // the one for Error, which rewraps what it catches as an extraction error.
        throw;
      } catch (const StorageQuotaError&) {
        throw;
      } catch (const Error& e) {
        throw ArchiveExtractionError(
            "Could not extract archive " + quotedName(archive.path) + ": " + e.what(),
            std::current_exception());
      }
      // Overlap with earlier archives is checked only after this one has been written, so a
      // refusal here counts on the caller to remove the whole work folder. The entries are passed
      // by copy, and just that copy is stripped.
      merge(archive, i, stripTopFolder(entries));
      report(fmt::format("Extracted {} files from {}", filesOf(i), archive.path));
    }
    if (files_.empty()) throw InvalidArchiveError("The selected archives contain no readable files");
    return std::move(files_);
  }

 private:
  void report(const std::string& text) const {
    // The callback is optional, and calling an empty std::function would throw.
    if (options_.progress) options_.progress(text);
  }

  // Calls openFile anew each time, since the listing and the extraction each run a reader of their
  // own over the archive.
  ArchiveInput inputOf(const PickedArchive& archive) const {
    return {archive.path, archive.size, source_.openFile(archive.path)};
  }

  // Every entry, checked before anything is written.
  std::vector<ListedEntry> list(const PickedArchive& archive) {
    const std::string quoted = quotedName(archive.path);
    const ExtractionLimits& limits = budget_.limits();
    std::vector<ListedEntry> entries;
    // The reader is offered just the one format that the file name gave.
    ArchiveReader reader(inputOf(archive), std::span(&archive.format, 1));
    bool any = false;
    while (std::optional<ArchiveEntry> entry = reader.next()) {
      any = true;
      refuseUnlessPlain(*entry);
      std::optional<std::string> path = tryNormalizeGamePath(entry->name);
      // Matches folder names made up of nothing but dots and slashes, such as "./". Nothing is
      // written for them, so they are skipped before the path check. They still count as entries,
      // and an archive holding nothing else fails further down for having no files.
      if (entry->folder() && !hasControlCharacter(entry->name) &&
          entry->name.find_first_not_of("./\\") == std::string::npos) {
        continue;  // the archive's own root
      }
      bool deep = false;
      if (path) {
        std::vector<std::string_view> segments = text::split(*path, '/');
        // Both limits are inclusive: a path with exactly maxPathSegments segments, or a segment of
        // exactly maxSegmentBytes bytes, still passes.
        deep = segments.size() > limits.maxPathSegments ||
               std::any_of(segments.begin(), segments.end(),
                           [&](std::string_view segment) { return segment.size() > limits.maxSegmentBytes; });
      }
      if (!path || hasControlCharacter(entry->name) || deep) {
        throw ContentRefusedError("Unsafe archive path " + quotedName(entry->name) + " in " + quoted);
      }
      if (!entry->folder()) {
        // Only files count against the budget, and they do so while listing, before the first byte
        // of this archive is written.
        budget_.countEntry(entry->name);
        // The size is needed up front: the space check adds up the declared sizes, and the writer
        // is given each one.
        if (!entry->declaredSize) {
          throw ArchiveExtractionError("Archive extraction failed for " + quoted + ": " +
                                       quotedName(entry->name) + " does not declare its size");
        }
        budget_.addDeclared(entry->name, *entry->declaredSize);
      }
      entries.push_back({entry->name, *path, *path, entry->folder(), entry->declaredSize});
    }
    if (!any) throw InvalidArchiveError("Archive " + quoted + " contains no entries");

    // Sorting brings equal paths next to each other, so comparing neighbours finds every
    // duplicate. The pointers stay valid because `entries` no longer changes; it must keep the
    // archive's order for the extraction pass.
    std::vector<const ListedEntry*> sorted;
    for (const ListedEntry& entry : entries) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](const ListedEntry* a, const ListedEntry* b) {
      std::string la = lower(a->path), lb = lower(b->path);
      return la != lb ? la < lb : a->raw < b->raw;
    });
    std::set<std::string> files;
    for (size_t i = 0; i < sorted.size(); ++i) {
      // Folders take part too, so "Art" and "art" are refused even when both are folders, as is a
      // file that shares its path with a folder.
      if (i > 0 && lower(sorted[i]->path) == lower(sorted[i - 1]->path)) {
        throw ContentRefusedError("Archive " + quoted + " contains duplicate normalized path " +
                                  quotedName(sorted[i]->path));
      }
      if (!sorted[i]->folder) files.insert(lower(sorted[i]->path));
    }
    for (const ListedEntry& entry : entries) {
      std::string key = lower(entry.path);
      // Tests each parent of the path: for "a/b/c.ini" first "a", then "a/b". If one of them is a
      // file, the path could not be created. Lower-casing ASCII keeps the length, so a slash
      // position in the key also fits the original path.
      for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
        if (files.contains(key.substr(0, slash))) {
          throw ContentRefusedError("Archive " + quoted + " contains a file/directory collision at " +
                                    quotedName(entry.path.substr(0, slash)));
        }
      }
    }
    // Guarantees at least one file per archive, which the stripping of the top folder relies on.
    if (files.empty()) throw InvalidArchiveError("Archive " + quoted + " contains no readable files");
    return entries;
  }

  void extract(const PickedArchive& archive, const std::vector<ListedEntry>& entries,
               const std::string& folder) {
    // Adds up this archive alone, as earlier ones already take up their space on disk.
    uint64_t declared = 0;
    std::vector<const ListedEntry*> files;
    for (const ListedEntry& entry : entries) {
      if (entry.folder) continue;
      files.push_back(&entry);
      declared += *entry.declared;
    }
    // Comes before the folder is created, so a lack of space is reported before anything of this
    // archive is written.
    checkExtractionBudget(declared, store_.path());
    if (std::error_code error = shell::createFolders(folder)) {
      throw IOError("Could not create the extraction folder: " + error.message());
    }
    TreeWriter writer(folder, UINT64_MAX);
    ArchiveReader reader(inputOf(archive), std::span(&archive.format, 1));
    // Index of the next file expected. This second pass must yield the files of the listing in the
    // same order, compared by their raw names, because the checks were made on that listing.
    // Anything else stops the extraction.
    size_t next = 0;
    while (std::optional<ArchiveEntry> entry = reader.next()) {
      if (entry->folder()) continue;
      if (next >= files.size() || files[next]->raw != entry->name) {
        throw ArchiveExtractionError("Archive extraction produced an unexpected file " +
                                     quotedName(entry->name) + " in " + quotedName(archive.path));
      }
      const ListedEntry& listed = *files[next++];
      // Selects the entry whose bytes the callback below reads. The callback ignores the offset it
      // is given, as the reader hands out the entry's data in sequence.
      reader.openEntry(*entry, budget_);
      writer.write(listed.stored, *listed.declared,
                   [&](uint64_t, std::span<uint8_t> out) { return reader.read(out); });
    }
    // The second pass ended early; names the first file it did not deliver.
    if (next != files.size()) {
      throw ArchiveExtractionError("Archive extraction did not produce " + quotedName(files[next]->path) +
                                   " from " + quotedName(archive.path));
    }
  }

  // The entries without the one top folder every file shares, if they share one.
  static std::vector<ListedEntry> stripTopFolder(std::vector<ListedEntry> entries) {
    // Compared without case: "Mod/rules.ini" and "mod/art/x.shp" become "rules.ini" and
    // "art/x.shp". One file at the top level, say "readme.txt", leaves everything as it was. Only
    // one level goes, so a lone "a/b/x.ini" becomes "b/x.ini".
    std::optional<std::string> top;
    for (const ListedEntry& entry : entries) {
      if (entry.folder) continue;
      if (entry.path.find('/') == std::string::npos) return entries;
      std::string first = lower(firstSegment(entry.path));
      if (top && *top != first) return entries;
      top = first;
    }
    // A folder entry outside the shared one also prevents stripping, even if it is empty. `top` is
    // set here because the listing refuses archives without files.
    for (const ListedEntry& entry : entries) {
      if (entry.folder && lower(firstSegment(entry.path)) != *top) return entries;
    }
    std::vector<ListedEntry> stripped;
    for (ListedEntry& entry : entries) {
      size_t slash = entry.path.find('/');
      if (slash == std::string::npos) continue;  // the top folder itself
      // `stored` stays as it is, because the file already lies on disk under its full path.
      entry.path = entry.path.substr(slash + 1);
      stripped.push_back(std::move(entry));
    }
    return stripped;
  }

  // Adds one archive's files, refusing every overlap with earlier archives.
  void merge(const PickedArchive& archive, size_t index, const std::vector<ListedEntry>& entries) {
    const std::string quoted = quotedName(archive.path);
    // Holds the folders listed as entries and those implied by longer paths: "art/units/a.shp"
    // adds "art" and "art/units". Archives need not list their folders, so the entries alone would
    // miss collisions.
    std::set<std::string> folders;
    for (const ListedEntry& entry : entries) {
      std::string key = lower(entry.path);
      if (entry.folder) folders.insert(key);
      for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1))
        folders.insert(key.substr(0, slash));
    }
    // Finds a folder of this archive where an earlier one has a file; the lookup in
    // `folderOwners_` below covers the opposite case. Two archives may share a folder, just not a
    // file.
    for (const std::string& folder : folders) {
      if (auto file = fileOwners_.find(folder); file != fileOwners_.end()) {
        throw ContentRefusedError("Archive path collision " + quotedName(file->second.path) + " from " +
                                  quotedName(file->second.archive) + " conflicts with directory " +
                                  quotedName(folder) + " from " + quoted);
      }
    }
    for (const ListedEntry& entry : entries) {
      if (entry.folder) continue;
      std::string key = lower(entry.path);
      if (auto earlier = fileOwners_.find(key); earlier != fileOwners_.end()) {
        throw ContentRefusedError("Archive path collision " + quotedName(entry.path) + " appears in " +
                                  quotedName(earlier->second.archive) + " and " + quoted);
      }
      if (auto folder = folderOwners_.find(key); folder != folderOwners_.end()) {
        throw ContentRefusedError("Archive path collision " + quotedName(entry.path) + " from " + quoted +
                                  " conflicts with directory from " + quotedName(folder->second));
      }
      for (size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
        if (auto file = fileOwners_.find(key.substr(0, slash)); file != fileOwners_.end()) {
          throw ContentRefusedError("Archive path collision " + quotedName(entry.path) + " from " + quoted +
                                    " is under file " + quotedName(file->second.path) + " from " +
                                    quotedName(file->second.archive));
        }
      }
    }
    // Ownership is recorded only after all checks, so they compare with earlier archives and never
    // with this one's own entries. For a shared folder emplace keeps the first archive, which
    // later messages then name.
    for (const std::string& folder : folders) folderOwners_.emplace(folder, archive.path);
    for (const ListedEntry& entry : entries) {
      if (entry.folder) continue;
      fileOwners_.emplace(lower(entry.path), Owner{entry.path, archive.path});
      files_.push_back({entry.path, index, entry.stored, *entry.declared});
    }
  }

  size_t filesOf(size_t index) const {
    return static_cast<size_t>(std::count_if(
        files_.begin(), files_.end(), [&](const ExtractedFile& file) { return file.archive == index; }));
  }

  // Keeps the original spelling for messages, since the map keys are lower-cased.
  struct Owner {
    std::string path;
    std::string archive;
  };
  // The store, source and options are held by reference and must outlive the object, which exists
  // only for one expression in extractArchiveSource.
  ModsStore& store_;
  const ContentSource& source_;
  const ArchiveExtractionOptions& options_;
  ExtractionBudget budget_;
  std::map<std::string, Owner> fileOwners_;          // lower-cased file path -> where it came from
  std::map<std::string, std::string> folderOwners_;  // lower-cased folder -> archive
  std::vector<ExtractedFile> files_;
};

}  // namespace

ContentSource extractArchiveSource(ModsStore& store, ContentSource archives,
                                   const ArchiveExtractionOptions& options) {
  // Declared before anything that can throw, so the given source is disposed on every way out, a
  // refused list included. It stays open until then, as the extraction reads from it; the result
  // reads the unpacked files instead.
  struct DisposeAlways {
    ContentSource& source;
    ~DisposeAlways() { source.dispose(); }
  } disposeGiven{archives};

  std::vector<PickedArchive> picked = pickedArchives(archives);
  if (options.progress) {
    options.progress(
        fmt::format("Preparing {} archive{} for import...", picked.size(), picked.size() == 1 ? "" : "s"));
  }
  // Picks a name the store does not have yet; the folder itself is created inside the try block,
  // so the handler there covers it.
  const std::string name = allocateWorkName(
      kExtractionPrefix, "", [&](const std::string& candidate) { return store.exists(candidate); });
  const std::string folder = store.pathOf(name);
  std::vector<ExtractedFile> files;
  try {
    store.createFolder(name);
    files = ArchiveExtraction(store, archives, options).run(picked, folder);
  } catch (...) {
    // Takes away whatever was unpacked so far. A failure to do so is only logged, so that the
    // caller still gets the original error.
    if (std::error_code error = shell::removeTree(folder)) {
      log::warn("Mods", "Could not remove the extraction folder {}: {}", quotedName(name), error.message());
    }
    throw;
  }
  if (options.progress)
    options.progress(fmt::format("Prepared {} extracted files for import...", files.size()));

  ContentSource result;
  result.kind = "archives";
  // A name given by the source wins; without one, a single archive lends its listed path, and
  // several share the fixed name.
  result.name = archives.name        ? archives.name
                : picked.size() == 1 ? std::optional(picked.front().path)
                                     : std::optional<std::string>("imported-content");
  std::sort(files.begin(), files.end(), [](const ExtractedFile& a, const ExtractedFile& b) {
    std::string la = lower(a.path), lb = lower(b.path);
    return la != lb ? la < lb : a.path < b.path;
  });
  // No file is dropped by emplace here, because the merge has already refused paths that are equal
  // ignoring case.
  auto byKey = std::make_shared<std::map<std::string, ExtractedFile>>();
  for (const ExtractedFile& file : files) {
    result.files.push_back({file.path, file.size});
    byKey->emplace(lower(file.path), file);
  }
  // Shared by both closures, so disposing also takes effect on openFile in copies of the result.
  auto disposed = std::make_shared<bool>(false);
  result.openFile = [byKey, disposed, folder](const std::string& path) -> ContentChunkReader {
    if (*disposed) throw Error("The extracted archive source has been disposed");
    std::optional<std::string> key = tryCanonicalGameKey(path);
    auto found = key ? byKey->find(*key) : byKey->end();
    if (found == byKey->end())
      throw FileNotFoundError("Extracted archive file is missing: " + quotedName(path));
    // Goes from the shown path back to the place on disk: "rules.ini" from the first archive may
    // open "0/Mod/rules.ini" below the work folder.
    return openTreeFile(folder + "/" + std::to_string(found->second.archive), found->second.stored);
  };
  // Sets the flag before removing the tree, so a later open reports the disposal and not a missing
  // file.
  result.onDispose = [disposed, folder, name] {
    *disposed = true;
    if (std::error_code error = shell::removeTree(folder)) {
      log::warn("Mods", "Could not remove the extraction folder {}: {}", quotedName(name), error.message());
    }
  };
  return result;
}

}  // namespace veldrun::mods
