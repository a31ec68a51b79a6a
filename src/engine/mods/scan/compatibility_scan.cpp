/*
 * Sorts the keys of a mod folder's loose INI files into four sets shared by the whole scan, so a
 * key found in several files counts once there. Feature use is tallied per occurrence instead. A
 * folder that won't open ends the scan, while an unreadable file only joins the missing list.
 */
#include "engine/mods/scan/compatibility_scan.h"

#include <map>

#include "common/log.h"
#include "engine/data/formats/ini/ini_file.h"
#include "engine/data/vfs/game_path.h"
#include "engine/storage/real_file_system_dir.h"

namespace veldrun::mods {

namespace {

constexpr const char* kComponent = "ModManager";

// List sections ("1=E1") number their keys; the numbers are no keys.
bool isIndexKey(std::string_view key) {
  // An empty string has no non-digit either, so it is ruled out first; "12" passes, "1a" does not.
  return !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

CompatibilityScan scanModCompatibility(const std::filesystem::path& modFolder, const std::string& id,
                                       const KeyClassification& keys) {
  CompatibilityScan scan;
  std::optional<RealFileSystemDir> folder;
  try {
    folder.emplace(modFolder);
  } catch (const Error&) {
    log::warn(kComponent, "Mod directory {} not available for scan", quotedName(id));
    return scan;
  }
  std::map<const AresFeature*, size_t> uses;
  CaseInsensitiveSet ares, content, game, unclassified;
  for (const char* name : kScannedFiles) {
    if (!folder->containsFile(name)) {
      scan.missingSources.emplace_back(name);
      continue;
    }
    IniFile ini;
    try {
      ini = IniFile(folder->getRawFile(name).readAsString());
    } catch (const Error&) {
      log::warn(kComponent, "Couldn't read {} in mod {}", quotedName(name), quotedName(id));
      scan.missingSources.emplace_back(name);
      continue;
    }
    bool any = false;
    for (const IniSection* section : ini.getOrderedSections()) {
      for (const auto& [key, value] : section->entries()) {
        any = true;
        if (isIndexKey(key)) continue;
        // The order decides for a key known to several classes: feature first, then content, then
        // game.
        if (const AresFeature* feature = aresFeatureOfKey(key)) {
          ++uses[feature];
          ares.insert(key);
        } else if (keys.contentKeys.contains(key)) {
          content.insert(key);
        } else if (keys.gameKeys.contains(key)) {
          game.insert(key);
        } else {
          unclassified.insert(key);
        }
      }
    }
    // A file that parses but holds no key lands in neither list; one with only index keys still
    // counts as a source.
    if (any) scan.sources.emplace_back(name);
  }
  for (const AresFeature& feature : aresFeatures()) {
    // Matches by address, so the lookup above must return pointers into this same catalogue.
    if (auto use = uses.find(&feature); use != uses.end()) scan.features.push_back({&feature, use->second});
  }
  scan.aresKeys = ares.size();
  scan.contentKeys = content.size();
  scan.gameKeys = game.size();
  scan.unclassifiedKeys = unclassified.size();
  return scan;
}

}  // namespace veldrun::mods
