// The supported game editions and content profiles (`ra2`, `yr`,
// `mental-omega`): the files each needs, its file-name variants and its
// campaign data, and how a profile is recognised from an installation's files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"

namespace veldrun {

enum class GameEdition { RedAlert2, YurisRevenge };

// "Red Alert 2" or "Red Alert 2 + Yuri's Revenge".
std::string_view gameEditionText(GameEdition edition);

struct GameProfile {
  std::string id;
  std::string displayName;
  GameEdition edition = GameEdition::RedAlert2;
  std::vector<std::string> requiredFiles;
  std::vector<std::string> campaignIniFiles;
  std::vector<std::string> campaignRoots;
  CaseInsensitiveMap<std::string> fileNameOverrides;
  CaseInsensitiveMap<std::string> optionalFileNameOverrides;
  CaseInsensitiveMap<std::string> campaignFileNameOverrides;
  std::optional<std::string> extensionRuntime;
  std::vector<std::string> replaceRuleSections;
  std::vector<std::string> multiplayerMapListFiles;
  std::vector<std::string> nonMultiplayerMapRoots;
  std::vector<std::string> campaignArchiveNames;
  // Loose files and map folders the importer copies besides the archives.
  std::vector<std::string> looseResourceFiles;
  std::vector<std::string> looseMapFolders;
};

const GameProfile& gameProfile(std::string_view id);  // throws Error for an unknown id
const std::vector<const GameProfile*>& allGameProfiles();

// The profile an installation holding `paths` is played with.
const GameProfile& detectGameProfile(const std::vector<std::string>& paths);

// The edition's name for a base file: Yuri's Revenge inserts "md" before the
// extension unless the base name already ends in "md" or is a battleclient INI.
std::string engineBaseFileName(GameEdition edition, std::string_view name);

// The profile's variant of a file name; `exists` says whether a candidate is
// available (in the VFS or the INI cache).
std::string resolveCanonicalFile(const GameProfile& profile, std::string_view name,
                                 const std::function<bool(std::string_view)>& exists);

}  // namespace veldrun
