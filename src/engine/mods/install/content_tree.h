// The file operations of the installer on folders inside "mods": listing a
// tree as it is on disk, writing a file (as 256 MiB parts when it is larger),
// reading one back, copying and comparing trees, and flushing them. Nothing
// here follows a link: links are reported, never entered or opened.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/content_source.h"
#include "shell/files/no_follow.h"

namespace veldrun::mods {

enum class TreeEntryKind { File, Folder, Link, Other };

struct TreeEntry {
  std::string path;  // below the listed root, "/"-separated, as stored
  TreeEntryKind kind = TreeEntryKind::File;
  uint64_t size = 0;  // files only
};

// Every entry below `root`, each folder's names in byte order, a folder
// before what it holds. Throws IOError.
std::vector<TreeEntry> listTree(const std::string& root);

using ByteVisitor = std::function<void(std::span<const uint8_t> bytes)>;

// Writes files below one root, creating their folders.
class TreeWriter {
 public:
  // Throws IOError when `root` is not a folder.
  TreeWriter(const std::string& root, uint64_t partSize);

  // Writes `size` bytes of `read` as the new file `path`. Over the part size
  // the file is stored as parts name.part000, name.part001, ... of exactly
  // the part size each, a new part begun whenever the previous one is full
  // (so an exact multiple ends with an empty part). `observe` sees every
  // byte written. A source that ends early or holds more than `size` fails
  // the write; a failed write leaves no piece of the file behind. Throws
  // IOError, StorageQuotaError.
  void write(std::string_view path, uint64_t size, const ContentChunkReader& read,
             const ByteVisitor& observe = {});
  // Copies the stored file `file` of the tree at `sourceRoot` (a part is
  // copied as the file it is on disk) to the same path here.
  void copyFrom(const std::string& sourceRoot, const TreeEntry& file);

 private:
  struct Piece {
    std::string name;
    uint64_t length;
  };
  void writePieces(std::string_view path, const std::vector<Piece>& pieces, uint64_t size,
                   const ContentChunkReader& read, const ByteVisitor& observe);

  std::string root_;
  uint64_t partSize_;
  shell::FolderMaker folders_;
};

// The bytes of the stored file at `path` (its parts in order when it is
// split), chunk by chunk. Throws FileNotFoundError, IOError.
void readTreeFile(const std::string& root, std::string_view path, const ByteVisitor& visit);

// A reader of the stored file at `path` as it is on disk (one piece). Throws
// FileNotFoundError, IOError.
ContentChunkReader openTreeFile(const std::string& root, std::string_view path);

// Copies the tree at `from` into `to` (created when missing): every folder
// first, shallowest first, then the files with `firstFiles` first and
// `lastFiles` last (top-level names), each group by path. Throws IOError.
void copyTree(const std::string& from, const std::string& to, std::span<const std::string_view> firstFiles,
              std::span<const std::string_view> lastFiles);

// Whether both trees hold the same folders and the same files, byte for byte.
bool sameTree(const std::string& a, const std::string& b);

// Flushes every file and folder of the tree to the disk, and the folder that
// holds it, so what was written survives a crash. Throws IOError.
void syncTree(const std::string& root);
void syncFolder(const std::string& folder);

}  // namespace veldrun::mods
