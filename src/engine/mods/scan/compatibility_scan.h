// The compatibility scan of an installed mod: the loose rules, art, AI and
// UI files it carries, every key of them classified as a key of an
// extension feature, of the unextended game, of the Mental Omega content,
// or unclassified, and the features it uses with the engine's support.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ordered_map.h"
#include "engine/mods/scan/ares_features.h"

namespace veldrun::mods {

// The twelve files a scan reads, where the mod has them.
inline constexpr const char* kScannedFiles[] = {"rules.ini", "rulesmd.ini", "rulesmo.ini", "art.ini",
                                                "artmd.ini", "artmo.ini",   "ai.ini",      "aimd.ini",
                                                "aimo.ini",  "ui.ini",      "uimd.ini",    "uimo.ini"};

struct FeatureUse {
  const AresFeature* feature = nullptr;
  size_t occurrences = 0;
};

struct CompatibilityScan {
  std::vector<std::string> sources;         // files that held keys
  std::vector<std::string> missingSources;  // files absent or unreadable
  std::vector<FeatureUse> features;         // in catalogue order
  size_t unclassifiedKeys = 0;              // distinct
  size_t aresKeys = 0;                      // distinct
  size_t contentKeys = 0;                   // distinct keys of the Mental Omega content
  size_t gameKeys = 0;                      // distinct keys of the unextended game
};

struct KeyClassification {
  // Keys of the unextended game (the installation's own files' keys).
  CaseInsensitiveSet gameKeys;
  // Keys only the Mental Omega content uses.
  CaseInsensitiveSet contentKeys;
};

// Scans the mod folder; a folder that cannot be opened gives an empty
// result (with a warning).
CompatibilityScan scanModCompatibility(const std::filesystem::path& modFolder, const std::string& id,
                                       const KeyClassification& keys);

}  // namespace veldrun::mods
