/*
 * Resolves a map name to an opened file by asking the loose files, then the mounted archives, and
 * throws only when both lookups come back empty.
 */
#include "engine/data/map_list/map_file_loader.h"

#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

VirtualFile MapFileLoader::open(std::string_view name) {
  source_.mountDeferredMapArchives();
  if (std::optional<VirtualFile> loose = source_.findLooseFile(name)) return *loose;
  if (std::optional<VirtualFileSystem::Found> found = source_.vfs().findFile(name)) return found->file;
  throw FileNotFoundError("Map " + quotedName(name) + " not found in imported game resources");
}

}  // namespace veldrun
