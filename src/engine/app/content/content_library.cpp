/*
 * Builds the list of playable content from one reading of the storage root's file names and a scan
 * of the mods folder. listContentLibrary passes the same names to each completeness check, so
 * editions and mods are judged against the same state. Built-in items come first; modItem then
 * turns a folder into an item or drops it. The result is a plain value that readyContent searches
 * later, so a change in storage shows only after a new listing.
 */
#include "engine/app/content/content_library.h"

#include <nlohmann/json.hpp>

#include "common/log.h"
#include "common/text.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::app {

namespace {

constexpr std::string_view kComponent = "ContentLibrary";
constexpr std::string_view kStagingPrefix = ".ra2-import-staging-";
constexpr std::string_view kBackupPrefix = ".ra2-import-backup-";

// Guards the profile ids found in mod metadata, which can hold any text. The comparison is exact,
// so a different spelling or case counts as unknown.
bool isKnownProfile(const std::string& id) {
  for (const GameProfile* profile : allGameProfiles())
    if (profile->id == id) return true;
  return false;
}

// Called with "ra2" or "yr" only: a mod is judged by its base edition, not by the profile it runs
// with.
bool editionComplete(const std::string& profileId, const std::vector<std::string>& rootFiles) {
  return missingRequiredFiles(gameProfile(profileId), rootFiles).empty();
}

ContentLibraryItem builtinItem(const std::string& profileId, const std::string& baseProfile, bool complete) {
  ContentLibraryItem item;
  item.id = builtinContentId(profileId);
  item.name = gameProfile(profileId).displayName;
  item.profileId = profileId;
  item.baseProfile = baseProfile;
  if (profileId == "mental-omega") item.extensions = {"ares"};
  item.installed = complete;
  item.status = complete ? ContentStatus::Ready : ContentStatus::NeedsBase;
  return item;
}

// A missing member and one of another type both give nullopt, so a wrongly typed value reads as
// absent and get is reached only for texts.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// A mod folder's item, or nullopt when the folder is not a complete mod.
std::optional<ContentLibraryItem> modItem(const RealFileSystemDir& mods, const std::string& folder,
                                          const std::vector<std::string>& rootFiles) {
  // The lowered copy serves only the prefix tests, which thus ignore case; the validity check and
  // the item's ids use the folder's own spelling.
  const std::string lower = text::toLowerAscii(folder);
  if (lower.starts_with(kStagingPrefix) || lower.starts_with(kBackupPrefix) || !isValidModId(folder))
    return std::nullopt;
  try {
    const RealFileSystemDir dir = mods.getDirectory(folder);
    // An import that never finished is not a mod.
    if (dir.containsEntry(kModImportMarkerFile) || !dir.containsFile(kModContentMetadataFile))
      return std::nullopt;
    const VirtualFile file = dir.getRawFile(kModContentMetadataFile);
    const std::span<const uint8_t> bytes = file.getBytes();
    // With exceptions off, broken JSON comes back as a discarded value. The handlers below catch
    // only file errors, so a parse exception would end the whole listing instead of skipping one
    // folder.
    const nlohmann::json meta = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (meta.is_discarded() || !meta.is_object() || !textMember(meta, "name")) return std::nullopt;

    ContentLibraryItem item;
    item.kind = ContentKind::Mod;
    item.modId = folder;
    item.id = std::string(kModContentPrefix) + folder;
    // A name of blanks alone passes the check above but is empty after trimming; the folder name
    // then takes its place.
    const std::string name(text::trim(*textMember(meta, "name")));
    item.name = name.empty() ? folder : name;
    item.version = textMember(meta, "version");
    const std::optional<std::string> base = textMember(meta, "baseProfile");
    std::optional<std::string> profile;
    // The first key that holds a text wins, even if that text is no known profile: with
    // runtimeProfile "foo" and profile "yr" the loop stops at "foo", and the choice below then
    // falls to the base.
    for (const char* key : {"runtimeProfile", "profileId", "profile"}) {
      if ((profile = textMember(meta, key))) break;
    }
    if (profile && isKnownProfile(*profile)) {
      item.profileId = *profile;
    } else {
      item.profileId = base == "yr" ? "yr" : "ra2";
    }
    if (base == "ra2" || base == "yr") {
      item.baseProfile = *base;
    } else {
      // Without a usable base the profile decides: metadata with only a name and runtimeProfile
      // "mental-omega" gets the base "yr".
      item.baseProfile = item.profileId == "ra2" ? "ra2" : "yr";
    }
    // An array that is present replaces the default even when it is empty, so "extensions": []
    // leaves a mental-omega mod without "ares".
    if (auto extensions = meta.find("extensions"); extensions != meta.end() && extensions->is_array()) {
      for (const nlohmann::json& extension : *extensions)
        if (extension.is_string()) item.extensions.push_back(extension.get<std::string>());
    } else if (item.profileId == "mental-omega") {
      item.extensions = {"ares"};
    }
    // The mod's own files are there at this point, so unlike a built-in item a mod can be
    // installed and still wait for its base.
    item.installed = true;
    item.status =
        editionComplete(item.baseProfile, rootFiles) ? ContentStatus::Ready : ContentStatus::NeedsBase;
    return item;
  } catch (const IOError& e) {
    log::warn(kComponent, "Skipping the mod folder {}: {}", quotedName(folder), e.what());
  } catch (const FileNotFoundError& e) {
    log::warn(kComponent, "Skipping the mod folder {}: {}", quotedName(folder), e.what());
  }
  return std::nullopt;
}

}  // namespace

// The yr test comes first, so files that point to mental-omega without the full yr set still give
// "ra2". That answer is also the fallback for an empty root and does not mean that ra2 is
// complete.
std::string detectStoredEdition(const std::vector<std::string>& rootFiles) {
  if (!editionComplete("yr", rootFiles)) return "ra2";
  return detectGameProfile(rootFiles).id == "mental-omega" ? "mental-omega" : "yr";
}

std::vector<ContentLibraryItem> listContentLibrary(const RealFileSystemDir* storage) {
  if (!storage) return {builtinItem("ra2", "ra2", false), builtinItem("yr", "yr", false)};
  const std::vector<std::string> rootFiles = storage->getRawFiles();
  const bool yrComplete = editionComplete("yr", rootFiles);
  std::vector<ContentLibraryItem> items = {builtinItem("ra2", "ra2", editionComplete("ra2", rootFiles)),
                                           builtinItem("yr", "yr", yrComplete)};
  // Needs a complete yr, its base, which is why the item can be passed as complete.
  if (yrComplete && detectStoredEdition(rootFiles) == "mental-omega")
    items.push_back(builtinItem("mental-omega", "yr", true));
  // A plain file with the folder's name counts as no mods, so getDirectory is not asked to open
  // it.
  if (!storage->containsEntry(kModsFolder) || storage->containsFile(kModsFolder)) return items;
  const RealFileSystemDir mods = storage->getDirectory(kModsFolder);
  for (const std::string& folder : mods.getEntries()) {
    if (mods.containsFile(folder)) continue;
    if (std::optional<ContentLibraryItem> item = modItem(mods, folder, rootFiles)) items.push_back(*item);
  }
  return items;
}

// Returns a copy, so the result does not depend on the library's lifetime. An unknown id and one
// that lacks its base both give nullopt.
std::optional<ContentLibraryItem> readyContent(const std::vector<ContentLibraryItem>& library,
                                               std::string_view id) {
  for (const ContentLibraryItem& item : library)
    if (item.id == id && item.status == ContentStatus::Ready) return item;
  return std::nullopt;
}

}  // namespace veldrun::app
