/*
 * Reads the mod folders below a storage root into records and finds or deletes one by id. Listing,
 * lookup and deletion share one test of what counts as a mod folder, so installer work entries
 * stay out of all three. A record starts from the folder name, takes the installer's JSON over it
 * and then the ini file, and a failure at either step leaves what was gathered before. Nothing is
 * cached: each call reads the disk again.
 */
#include "engine/mods/library/local_mods.h"

#include <sys/stat.h>

#include <cerrno>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/install/work_names.h"
#include "engine/mods/mods_errors.h"
#include "engine/storage/real_file_system_dir.h"
#include "shell/files/no_follow.h"

namespace veldrun::mods {

namespace {

constexpr const char* kComponent = "ModManager";

// Absent keys, values that are not strings and blank text all give nullopt, so callers need a
// single test.
std::optional<std::string> trimmedText(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  std::string value(text::trim(found->get<std::string>()));
  if (value.empty()) return std::nullopt;
  return value;
}

// Fills `mod` from the installer's metadata; false when it does not parse.
bool readContentMetadata(const std::string& text, LocalMod& mod) {
  nlohmann::json metadata = nlohmann::json::parse(text, nullptr, false);
  if (!metadata.is_object()) return false;
  if (std::optional<std::string> name = trimmedText(metadata, "name")) mod.meta.name = *name;
  mod.meta.version = trimmedText(metadata, "version");
  std::optional<std::string> base = trimmedText(metadata, "baseProfile");
  // An empty optional compares unequal to both names, so a missing or unknown base leaves the
  // field as it was.
  if (base == "ra2" || base == "yr") mod.meta.baseProfile = base;
  // The first key with usable text wins; a blank runtimeProfile falls through to profileId.
  for (const char* key : {"runtimeProfile", "profileId", "profile"}) {
    if (std::optional<std::string> runtime = trimmedText(metadata, key)) {
      mod.meta.runtimeProfile = runtime;
      break;
    }
  }
  if (auto extensions = metadata.find("extensions"); extensions != metadata.end() && extensions->is_array()) {
    for (const nlohmann::json& extension : *extensions) {
      if (extension.is_string()) mod.meta.extensions.push_back(extension);
    }
  }
  mod.meta.supported = true;
  return true;
}

// lstat looks at the entry itself, so even a dangling link under the marker's name makes the mod
// incomplete.
bool holdsImportMarker(const std::filesystem::path& folder) {
  struct stat info {};
  // Anything but a plain "not there" counts as a marker.
  return ::lstat((folder / kImportMarkerFile).c_str(), &info) == 0 || errno != ENOENT;
}

bool isModFolderName(const std::string& name, const std::filesystem::path& mods) {
  std::error_code ignored;
  return !isWorkEntry(name) &&
         shell::entryKind((mods / name).string(), ignored) == shell::EntryKind::Directory;
}

}  // namespace

std::filesystem::path modsFolderOf(const std::filesystem::path& storageRoot) {
  return storageRoot / kModsFolder;
}

LocalMod loadLocalMod(const std::filesystem::path& storageRoot, const std::string& folder) {
  LocalMod mod;
  mod.meta.id = folder;
  mod.meta.name = folder;
  const std::filesystem::path path = modsFolderOf(storageRoot) / folder;
  mod.incomplete = holdsImportMarker(path);
  try {
    RealFileSystemDir dir(path);
    // The installer's record comes first for the library; modbw.ini, when
    // there is one, gives what the list shows.
    if (dir.containsFile(kMetadataFile)) {
      // Works on a copy so that the record changes only when the metadata was accepted.
      LocalMod fromContent = mod;
      if (readContentMetadata(dir.getRawFile(kMetadataFile).readAsString(), fromContent)) {
        mod = fromContent;
      } else {
        log::warn(kComponent, "Couldn't parse generated content metadata in mod folder {}",
                  quotedName(folder));
      }
    }
    if (dir.containsFile("modbw.ini")) {
      try {
        IniFile ini(dir.getRawFile("modbw.ini").readAsString());
        const IniSection* general = ini.getSection("General");
        // Takes the same path as a section that cannot be used: the handler below warns and the
        // record keeps the values it had before the ini file.
        if (!general) throw ModMetaError("Mod meta missing [General] section");
        ModMeta meta = modMetaFromIni(*general);
        // The ini's metadata replaces the whole struct, so the folder id and the three fields that
        // come from the installer's record are carried over first; without this they would be
        // lost.
        meta.id = folder;
        meta.baseProfile = mod.meta.baseProfile;
        meta.runtimeProfile = mod.meta.runtimeProfile;
        meta.extensions = mod.meta.extensions;
        mod.meta = std::move(meta);
      } catch (const ModMetaError& e) {
        log::warn(kComponent, "Couldn't parse meta file in mod folder {}: {}", quotedName(folder), e.what());
      }
    }
  } catch (const Error& e) {
    log::warn(kComponent, "Couldn't read mod folder {}: {}", quotedName(folder), e.what());
  }
  return mod;
}

std::vector<LocalMod> listLocalMods(const std::filesystem::path& storageRoot) {
  std::vector<LocalMod> mods;
  const std::filesystem::path folder = modsFolderOf(storageRoot);
  std::error_code error;
  shell::UniqueFd fd = shell::openFolder(folder.string(), error);
  if (error) return mods;  // no mods folder: no mods
  for (const std::string& name : shell::listFolderNames(fd.get(), error)) {
    if (isModFolderName(name, folder)) mods.push_back(loadLocalMod(storageRoot, name));
  }
  std::sort(mods.begin(), mods.end(), [](const LocalMod& a, const LocalMod& b) {
    int folded = text::compareIgnoreCase(a.meta.name, b.meta.name);
    // Names equal but for case are ordered by folder name, which gives the same list whatever
    // order the directory is read in.
    return folded != 0 ? folded < 0 : a.meta.id < b.meta.id;
  });
  return mods;
}

std::optional<std::string> findModFolder(const std::filesystem::path& storageRoot, std::string_view id) {
  if (!isValidModId(id)) return std::nullopt;
  const std::filesystem::path folder = modsFolderOf(storageRoot);
  std::error_code error;
  shell::UniqueFd fd = shell::openFolder(folder.string(), error);
  if (error) return std::nullopt;
  std::vector<std::string> names = shell::listFolderNames(fd.get(), error);
  // Two folders can differ only in case on a case-sensitive file system. Sorting by bytes makes
  // the pick repeatable: for the id "foo", a folder "Foo" is taken before "foo".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (text::equalsIgnoreCase(name, id) && isModFolderName(name, folder)) return name;
  }
  return std::nullopt;
}

void deleteModFiles(ModsStore& store, std::string_view id) {
  if (!isValidModId(id) || isWorkEntry(id)) throw Error("Not a mod id: " + quotedName(id));
  // The store's path is the mods folder itself, while findModFolder expects the root above it.
  const std::filesystem::path storageRoot = std::filesystem::path(store.path()).parent_path();
  if (std::optional<std::string> folder = findModFolder(storageRoot, id)) store.removeFolder(*folder);
}

}  // namespace veldrun::mods
