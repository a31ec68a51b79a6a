/*
 * Puts together the list of playable content from the files in the storage root and the local
 * mods. The root's file names decide which editions are present, and those flags in turn decide
 * which built-in entries and mods are ready. Nothing is cached: each call reads the disk again,
 * findLibraryItem included.
 */
#include "engine/mods/library/content_library.h"

#include "common/text.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/mods/library/local_mods.h"
#include "shell/files/no_follow.h"

namespace veldrun::mods {

namespace {

bool isKnownProfile(const std::string& id) {
  for (const GameProfile* profile : allGameProfiles()) {
    if (profile->id == id) return true;
  }
  return false;
}

std::vector<std::string> topLevelFiles(const std::filesystem::path& storageRoot) {
  std::error_code error;
  shell::UniqueFd fd = shell::openFolder(storageRoot.string(), error);
  // A root that cannot be opened looks the same as one without files.
  if (error) return {};
  std::vector<std::string> files;
  for (const std::string& name : shell::listFolderNames(fd.get(), error)) {
    if (shell::entryKind((storageRoot / name).string(), error) == shell::EntryKind::RegularFile)
      files.push_back(name);
  }
  return files;
}

LibraryItem builtin(const std::string& profile, bool ready) {
  const GameProfile& p = gameProfile(profile);
  LibraryItem item;
  item.id = "builtin:" + profile;
  item.kind = "builtin";
  item.name = p.displayName;
  item.profileId = profile;
  item.baseProfile = profile == "ra2" ? "ra2" : "yr";
  if (profile == "mental-omega") item.extensions = {"ares"};
  item.installed = ready;
  item.ready = ready;
  return item;
}

}  // namespace

InstalledEditions installedEditions(const std::filesystem::path& storageRoot) {
  std::vector<std::string> files = topLevelFiles(storageRoot);
  InstalledEditions editions;
  editions.ra2 = missingRequiredFiles(gameProfile("ra2"), files).empty();
  editions.yr = missingRequiredFiles(gameProfile("yr"), files).empty();
  // Detection runs only when the required yr files are complete, so mentalOmega is never set
  // without yr.
  editions.mentalOmega = editions.yr && detectGameProfile(files).id == "mental-omega";
  return editions;
}

std::vector<LibraryItem> listLibrary(const std::filesystem::path& storageRoot) {
  InstalledEditions editions = installedEditions(storageRoot);
  // These two are listed even when their files are missing, then marked as not ready;
  // "mental-omega" appears only when detected.
  std::vector<LibraryItem> items{builtin("ra2", editions.ra2), builtin("yr", editions.yr)};
  if (editions.mentalOmega) items.push_back(builtin("mental-omega", true));
  for (const LocalMod& mod : listLocalMods(storageRoot)) {
    if (!mod.hasContentMetadata || mod.incomplete) continue;
    LibraryItem item;
    item.id = "mod:" + mod.meta.id;
    item.kind = "mod";
    item.modId = mod.meta.id;
    item.name = text::trim(mod.meta.name).empty() ? mod.meta.id : mod.meta.name;
    item.version = mod.meta.version;
    std::optional<std::string> base = mod.meta.baseProfile;
    const std::optional<std::string>& runtime = mod.meta.runtimeProfile;
    // A known runtime profile wins, then a base of "yr", then "ra2". With runtime "mental-omega"
    // and no base, the profile is "mental-omega", the base becomes "yr", and "ares" is added if
    // the mod lists no extensions.
    item.profileId = runtime && isKnownProfile(*runtime) ? *runtime : base == "yr" ? "yr" : "ra2";
    item.baseProfile = base ? *base : item.profileId == "ra2" ? "ra2" : "yr";
    item.extensions = mod.meta.extensions;
    if (item.extensions.empty() && item.profileId == "mental-omega") item.extensions = {"ares"};
    item.installed = true;
    // A mod is installed by being here, but ready only when the edition it builds on is complete.
    item.ready = item.baseProfile == "yr" ? editions.yr : editions.ra2;
    items.push_back(std::move(item));
  }
  return items;
}

std::optional<LibraryItem> findLibraryItem(const std::filesystem::path& storageRoot,
                                           std::string_view contentId) {
  for (LibraryItem& item : listLibrary(storageRoot)) {
    // The list is a temporary of this call, so the match can be moved out of it.
    if (text::equalsIgnoreCase(item.id, contentId)) return std::move(item);
  }
  return std::nullopt;
}

}  // namespace veldrun::mods
