// The mods installed in storage's "mods" folder: one record per mod folder
// (work folders of the installer are never listed), its metadata read from
// "modbw.ini" or the installer's ".ra2-content.json", and whether it is
// complete (a folder that still holds the import marker is not).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/mods_store.h"

namespace veldrun::mods {

struct LocalMod {
  ModMeta meta;  // id is the folder name
  bool incomplete = false;
};

// The "mods" folder of a storage root.
std::filesystem::path modsFolderOf(const std::filesystem::path& storageRoot);

// Every mod folder, sorted by name.
std::vector<LocalMod> listLocalMods(const std::filesystem::path& storageRoot);

// The record of one folder: its id and name are the folder's unless its
// metadata says otherwise; problems only warn.
LocalMod loadLocalMod(const std::filesystem::path& storageRoot, const std::string& folder);

// The folder of the mod `id` (compared ignoring case): a real folder, never a
// link or a work entry. nullopt when there is none or the id is not a mod id.
std::optional<std::string> findModFolder(const std::filesystem::path& storageRoot, std::string_view id);

// Deletes the mod's folder and everything in it, never following a link.
// Only an id that is one safe name is accepted (Error otherwise); a missing
// mod is no error.
void deleteModFiles(ModsStore& store, std::string_view id);

}  // namespace veldrun::mods
