// ModArchiveImporter: a mod archive (downloaded from the catalogue, or
// picked) installed as one mod. The archive goes through the validated
// extraction and the transactional installer: its single top folder is
// dropped, "modbw.ini" names the mod and its folder, and the installed mod
// gets its ".ra2-content.json" like every other.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/mods_store.h"

namespace veldrun::mods {

struct ModArchive {
  std::filesystem::path file;
  std::string name;  // its name: the extension picks the format
  // The catalogue's entry it was downloaded for: the archive's own id must
  // be that one, and the entry's version is kept when the archive names none.
  std::optional<ModMeta> catalogueEntry;
  bool update = false;  // replacing the installed version is then intended
  // Asked for an archive without "modbw.ini" that still looks like a mod.
  std::function<bool()> confirmUnsupported;
  std::function<void(const std::string& text)> progress;
};

// The installed mod's metadata, or nullopt when the user declined. Throws
// BadModArchiveError ("Mod meta file is invalid", "Archive doesn't contain a
// valid mod", an id other than the catalogue's), DuplicateModError (an
// installed mod of that id, unless updating), and what extraction and
// installation throw; nothing is left behind then.
std::optional<ModMeta> importModArchive(ModsStore& store, const ModArchive& archive);

}  // namespace veldrun::mods
