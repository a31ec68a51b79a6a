/*
 * Adds the chosen mod's folder to the engine's file system and marks it active, after checking
 * that the folder still exists.
 */
#include "engine/mods/library/mod_mount.h"

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/library/local_mods.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::mods {

void mountSelectedMod(Engine& engine, const std::filesystem::path& storageRoot,
                      const ContentSelection& selection) {
  if (selection.kind != "mod" || !selection.modId) return;
  // Looks the folder up again instead of using selection.modFolder, so a mod removed since the
  // choice throws before the engine is changed.
  std::optional<std::string> folder = findModFolder(storageRoot, *selection.modId);
  if (!folder) throw FileNotFoundError("The mod " + quotedName(*selection.modId) + " is not installed");
  engine.rfs()->addDirectory(std::make_shared<RealFileSystemDir>(modsFolderOf(storageRoot) / *folder));
  engine.setActiveMod(*folder);
  log::info("Content", "Running the mod {} above the game", quotedName(*folder));
}

}  // namespace veldrun::mods
