// ModsStore: the "mods" folder of engine storage as the installer holds it.
// Opening it takes the install lock (one installation at a time, across
// processes too), then tidies what an interrupted installation left: its
// staging and extraction folders and downloads go, and a backup whose
// replacement never completed is moved back. Only then may work folders be
// touched, so no installation ever removes another one's folders.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mods/install/content_tree.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::mods {

inline constexpr const char* kModsFolder = "mods";

struct ModsStoreOptions {
  uint64_t partSize = kStoragePartSize;
  // Whether the storage can move folders; without it installations commit by copying.
  bool folderMoves = true;
};

class ModsStore {
 public:
  // Creates "mods" below `storageRoot` when missing. Throws InstallBusyError
  // when another installation holds the lock, IOError otherwise.
  static std::unique_ptr<ModsStore> open(const std::filesystem::path& storageRoot,
                                         ModsStoreOptions options = {});
  ~ModsStore();
  ModsStore(const ModsStore&) = delete;
  ModsStore& operator=(const ModsStore&) = delete;

  const std::string& path() const { return path_; }
  std::string pathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
  uint64_t partSize() const { return options_.partSize; }
  bool folderMovesAvailable() const { return options_.folderMoves; }

  // The direct entries of the folder.
  std::vector<TreeEntry> entries() const;
  bool exists(std::string_view name) const;
  bool isFolder(std::string_view name) const;
  // The stored spelling of an entry equal to `name` after lower-casing.
  std::optional<std::string> findIgnoringCase(std::string_view name) const;
  // Whether the folder `name` holds the import marker (an unreadable one counts).
  bool holdsMarker(std::string_view name) const;

  void createFolder(std::string_view name);
  // Moves a folder to a name that must be free. Throws MoveUnavailableError
  // when the storage cannot move folders; a move that fails but left the
  // folder at its new name counts as done.
  void moveFolder(std::string_view from, std::string_view to);
  // Removes a folder and everything in it, never following a link; a
  // missing one is no error. Throws IOError.
  void removeFolder(std::string_view name);

  // Small files at the top of a folder (the marker and the metadata),
  // replaced atomically and flushed.
  void writeTopFile(std::string_view folder, std::string_view file, const std::string& text);
  std::optional<std::string> readTopFile(std::string_view folder, std::string_view file) const;
  void removeTopFile(std::string_view folder, std::string_view file);

 private:
  ModsStore(std::string path, int lockFd, ModsStoreOptions options);
  void recoverInterruptedWork();

  std::string path_;
  int lockFd_;
  ModsStoreOptions options_;
};

}  // namespace veldrun::mods
