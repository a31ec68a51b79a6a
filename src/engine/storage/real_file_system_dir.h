// RealFileSystemDir: a folder of engine storage, read and written through
// game paths matched case-insensitively. Files over the part size are kept
// as numbered parts ("name.part000", ...) and read back as one file. Links
// are never followed and writes replace files atomically, parts and all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/vfs/game_directory.h"

namespace veldrun {

inline constexpr uint64_t kStoragePartSize = 256ull * 1024 * 1024;

class RealFileSystemDir final : public GameDirectory {
 public:
  // Throws FileNotFoundError when `root` is not a folder (a link to one is
  // not accepted either).
  explicit RealFileSystemDir(std::filesystem::path root, bool caseSensitive = false,
                             uint64_t partSize = kStoragePartSize);

  const std::filesystem::path& getNativeHandle() const { return root_; }
  std::string name() const override;

  // Names of the direct entries (files split into parts appear once).
  std::vector<std::string> getEntries() const;
  std::vector<std::string> listEntries() const { return getEntries(); }
  // Relative paths of every file below `prefix`.
  std::vector<std::string> getEntriesRecursive(std::string_view prefix = {},
                                               const CaseInsensitiveSet& skipTopLevel = {}) const;
  std::vector<std::string> listFilesRecursive(const CaseInsensitiveSet& skipTopLevel) const override {
    return getEntriesRecursive({}, skipTopLevel);
  }
  // The direct file entries.
  std::vector<std::string> getRawFiles() const;

  bool containsEntry(std::string_view path) const;
  bool containsFile(std::string_view path) const override;
  // The stored spelling of a direct entry, or nullopt.
  std::optional<std::string> resolveEntryName(std::string_view name) const;
  // The stored spelling of every segment of an existing path, or nullopt.
  std::optional<std::string> fixEntryCase(std::string_view path) const;

  // The file's bytes (from its parts if split). Throws FileNotFoundError:
  // File "x" not found in directory "y".
  VirtualFile getRawFile(std::string_view path, std::optional<bool> caseSensitive = {}) const;
  VirtualFile openFile(std::string_view path) const override { return getRawFile(path); }
  // Size of a stored file (summing its parts), or nullopt.
  std::optional<uint64_t> fileSize(std::string_view path) const;

  // Creates missing folders, replaces an entry of any letter case (never a
  // folder), writes into a temporary file, checks the byte count and renames
  // it into place. Throws StorageQuotaError, NameNotAllowedError or IOError.
  void writeFile(const VirtualFile& file, std::optional<std::string_view> path = {});
  // Fills `out` with the bytes at `offset`; returns how many (0 only when the source has ended).
  using ChunkReader = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;
  // The same, reading `size` bytes from `read` a chunk at a time; a source
  // that ends early fails the write and leaves the old file in place.
  void writeStream(std::string_view path, uint64_t size, const ChunkReader& read);
  // Removes the file (and its parts); a missing file is ignored.
  void deleteFile(std::string_view path, std::optional<bool> caseSensitive = {});

  RealFileSystemDir getDirectory(std::string_view path) const;
  std::shared_ptr<const GameDirectory> subdirectory(std::string_view path) const override;
  RealFileSystemDir getOrCreateDirectory(std::string_view path);
  // Throws FileNotFoundError for a missing folder, IOError for a non-empty
  // one without `recursive`.
  void deleteDirectory(std::string_view path, bool recursive);
  void invalidateDirectoryIndex(std::string_view folder = {});

  // After a crash: completes every write whose pieces were all written (the
  // new copy wins), and removes the temporary files of writes that never
  // finished (the old copy stays). Run when storage is opened.
  void recoverInterruptedWrites();

 private:
  struct Entry {
    std::string storedName;
    bool isDirectory = false;
    bool isLink = false;
  };
  using Index = std::map<std::string, Entry>;  // lower-cased name -> first entry

  struct Resolved {
    std::filesystem::path path;  // on disk, stored spelling
    std::string relative;        // stored spelling, "/"-separated
  };
  const Index& indexOf(const std::string& folderRelative) const;
  std::optional<Entry> findEntry(const std::string& folderRelative, std::string_view name,
                                 bool caseSensitive) const;
  // Resolves the folders of a normalised path; nullopt when one is missing.
  std::optional<Resolved> resolveFolder(std::string_view folderPath, bool caseSensitive) const;
  std::optional<Resolved> resolveFile(std::string_view path, bool caseSensitive) const;
  // Creates the folders of `folderPath` as needed; returns the stored spelling.
  Resolved createFolders(std::string_view folderPath);
  std::vector<std::filesystem::path> partsOf(const Resolved& file) const;
  void invalidate(const std::string& folderRelative) const;
  std::string displayFolder() const;

  RealFileSystemDir(std::filesystem::path base, std::string prefix, bool caseSensitive, uint64_t partSize,
                    std::shared_ptr<std::map<std::string, Index>> indexes);

  std::filesystem::path base_;  // the folder the first wrapper was made for
  std::string prefix_;          // this folder below base_, stored spelling ("" for base_ itself)
  std::filesystem::path root_;  // base_ / prefix_
  bool caseSensitive_;
  uint64_t partSize_;
  // Indexes of folders below base_, by stored relative path. Shared by every
  // wrapper made from the same base, so a write through one is seen by all.
  std::shared_ptr<std::map<std::string, Index>> indexes_;
};

// "name.part007" -> ("name", 7); nullopt for any other name.
std::optional<std::pair<std::string, int>> parsePartName(std::string_view name);

}  // namespace veldrun
