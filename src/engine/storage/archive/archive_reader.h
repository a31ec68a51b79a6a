// The validated archive core every importer reads archives through (the
// shell's mod import, extraction into storage, game archives): libarchive
// with only ZIP, 7z and RAR switched on, entry names as UTF-8, encrypted,
// link, hard-link and device entries refused, and entry bytes streamed in
// chunks while they are counted against an ExtractionBudget and the entry's
// declared size. Path rules are the caller's: each importer words them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/archive/archive_format.h"
#include "engine/storage/archive/extraction_budget.h"
#include "engine/storage/content_source.h"

namespace veldrun {

// The bytes of one archive, read at any offset (archives keep their index at
// the end, so readers seek).
struct ArchiveInput {
  std::string name;  // for messages
  uint64_t size = 0;
  ContentChunkReader readAt;
};

// An archive file of the local file system, opened without following a
// link. Throws IOError when it cannot be opened or is not a regular file.
ArchiveInput archiveInputOfFile(const std::string& path);

enum class ArchiveEntryKind { File, Folder, SymbolicLink, HardLink, Special };

struct ArchiveEntry {
  std::string name;  // as the archive gives it, as UTF-8 ("\" kept)
  ArchiveEntryKind kind = ArchiveEntryKind::File;
  bool encrypted = false;
  std::optional<uint64_t> declaredSize;  // files only

  bool folder() const { return kind == ArchiveEntryKind::Folder; }
};

// Throws ArchiveFault (Encrypted, SymbolicLink, HardLink, SpecialEntry)
// unless the entry is a plain file or folder.
void refuseUnlessPlain(const ArchiveEntry& entry);

using ArchiveDataSink = std::function<void(std::span<const uint8_t> bytes)>;

class ArchiveReader {
 public:
  // Opens the archive with the readers of `formats` only. Throws ArchiveFault:
  // OtherFormat when the bytes are those of another kind of archive,
  // Unreadable otherwise. Entry names are read as UTF-8 on this thread, so
  // the reader must stay on the thread that made it.
  ArchiveReader(ArchiveInput input, std::span<const ArchiveFormat> formats);
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  const std::string& name() const;

  // The next entry, or nullopt after the last. Throws ArchiveFault (Damaged,
  // UnreadableName).
  std::optional<ArchiveEntry> next();

  // Starts on the bytes of the file entry `next` gave last, counting them
  // against `budget` (which must outlive the reading). Throws what
  // refuseUnlessPlain throws.
  void openEntry(const ArchiveEntry& entry, ExtractionBudget& budget);
  // Up to out.size() bytes of the open entry; 0 only at its end, once the
  // count matched the declared size. Throws ArchiveFault: Damaged,
  // ExtractionLimit, CompressionRatio, or SizeMismatch when the bytes differ
  // from the declared size (at once when they pass it).
  size_t read(std::span<uint8_t> out);
  // Opens the entry and streams all of it to `sink` through a fixed buffer;
  // returns how many bytes. Exceptions of `sink` pass.
  uint64_t extract(const ArchiveEntry& entry, ExtractionBudget& budget, const ArchiveDataSink& sink);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Every entry of the archive in order (nothing is extracted, nothing
// refused): the listing importers validate before they write.
std::vector<ArchiveEntry> listArchive(ArchiveInput input, std::span<const ArchiveFormat> formats);

}  // namespace veldrun
