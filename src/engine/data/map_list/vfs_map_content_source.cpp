/*
 * Answers questions about loose files from the real file system attached to the virtual one. That
 * file system may be absent, and each method here checks for it: the listing is then empty, the
 * search by name finds nothing, and opening by path throws.
 */
#include "engine/data/map_list/vfs_map_content_source.h"

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/real_file_system.h"

namespace veldrun {

std::vector<LooseFile> VfsMapContentSource::looseFiles() const {
  std::vector<LooseFile> files;
  const RealFileSystem* rfs = vfs_.realFileSystem();
  if (!rfs) return files;
  const RfsEntryIndex& index = rfs->entryIndex();
  files.reserve(index.entries.size());
  // index.entries holds positions into index.all, so just the selected copies are listed and not
  // all stored ones.
  for (size_t position : index.entries)
    files.push_back({index.all[position].path, index.all[position].effectivePath});
  return files;
}

VirtualFile VfsMapContentSource::openLooseFile(std::string_view path) const {
  const RealFileSystem* rfs = vfs_.realFileSystem();
  if (!rfs) throw FileNotFoundError("File " + quotedName(path) + " not found in the real file system");
  return rfs->openFile(path);
}

std::optional<VirtualFile> VfsMapContentSource::findLooseFile(std::string_view name) const {
  const RealFileSystem* rfs = vfs_.realFileSystem();
  // Without a real file system the entry is null as well, so the single check below also guards
  // the use of rfs.
  const RfsEntry* entry = rfs ? vfs_.findRfsEntry(name) : nullptr;
  if (!entry) return std::nullopt;
  return rfs->openEntry(*entry);
}

}  // namespace veldrun
