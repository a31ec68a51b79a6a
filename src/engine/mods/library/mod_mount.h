// Running a mod: its folder is added to the real file system after the
// installation's own root, so the mod's loose files win over the game's and
// its archives mount on the mod layers, and the engine knows the mod is
// active (the content identity names it).
#pragma once

#include <filesystem>

#include "engine/data/vfs/engine.h"
#include "engine/mods/library/content_selection.h"

namespace veldrun::mods {

// Does nothing for a built-in selection. Throws FileNotFoundError when the
// mod's folder is gone. Call before the game resources are mounted.
void mountSelectedMod(Engine& engine, const std::filesystem::path& storageRoot,
                      const ContentSelection& selection);

}  // namespace veldrun::mods
