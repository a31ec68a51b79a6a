// RealFileSystem: the loose files of the installation, as an ordered list of
// directories (the imported storage first, then an active mod's folders, then
// served ones). It opens files by path and finds them by leaf anywhere in
// the tree, taking duplicate copies ("ra2 (1).mix") into account.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/vfs/game_directory.h"

namespace veldrun {

struct RfsEntry {
  std::string path;           // normalised, as stored
  size_t directoryIndex = 0;  // position in the directory list
  std::string effectivePath;  // copy suffixes replaced where the original exists beside them
};

// Every loose file, with the best copy per canonical path and leaf.
struct RfsEntryIndex {
  std::vector<RfsEntry> all;              // every record, best first
  StringMap<std::vector<size_t>> byPath;  // canonical effective path -> records, best first
  StringMap<std::vector<size_t>> byLeaf;  // canonical effective leaf -> records, best first
  std::vector<size_t> entries;            // the best record per canonical effective path
};

class RealFileSystem {
 public:
  // The installation's own folder; its engine folders are not enumerated.
  void addRootDirectoryHandle(std::shared_ptr<const GameDirectory> directory);
  void addDirectory(std::shared_ptr<const GameDirectory> directory);
  void addHttpDirectory(std::shared_ptr<const GameDirectory> directory);

  // Storage directories from the last added to the first, then served ones
  // likewise. Throws FileNotFoundError.
  VirtualFile openFile(std::string_view path) const;
  bool containsEntry(std::string_view path) const;
  // The directory a record came from.
  const GameDirectory& directory(size_t directoryIndex) const;
  size_t directoryCount() const { return storage_.size() + http_.size(); }

  const RfsEntryIndex& entryIndex() const;
  // The best record whose canonical effective path is `name`, else the best
  // with the same leaf (so a loose file is found anywhere in the tree).
  const RfsEntry* findRfsEntry(std::string_view name) const;
  VirtualFile openEntry(const RfsEntry& entry) const;
  // All records, sorted by path length, then by text.
  std::vector<RfsEntry> listRfsFileEntries() const;
  // For every directory in list order, its top-level file whose leaf (copy
  // suffix removed) is the name's leaf, preferring the highest copy index.
  struct LayerFile {
    size_t directoryIndex;
    std::string path;
    VirtualFile file;
  };
  std::vector<LayerFile> openFilesFromLayers(std::string_view name) const;

  // The engine's own folders at the root of storage (storage_layout.h).
  static const CaseInsensitiveSet& excludedRootFolders();

 private:
  const GameDirectory* directoryAt(size_t index) const;
  void changed() { index_.reset(); }

  std::vector<std::shared_ptr<const GameDirectory>> storage_;
  std::vector<std::shared_ptr<const GameDirectory>> http_;
  mutable std::shared_ptr<RfsEntryIndex> index_;
};

}  // namespace veldrun
