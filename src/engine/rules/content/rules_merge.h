// How rules, art and AI files combine: at content preparation (the edition's
// base file, the profile's variant, the engine's overrides) and for each
// match (the game mode's rules file, the selected mixins, the map).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ordered_map.h"
#include "engine/data/formats/ini/ini_file.h"

namespace veldrun::rules {

class ContentSource;

// The per-rank bounties that a later `Bounty.Value` drops.
inline constexpr std::string_view kRankBountyKeys[] = {"Bounty.RookieValue", "Bounty.VeteranValue",
                                                       "Bounty.EliteValue"};

// The merge every rules override uses: a section that sets `Bounty.Value`
// first drops the per-rank bounties it inherits, then the INI merge rule.
void mergeRules(IniFile& into, const IniFile& incoming);

// One file of a combination, in merge order.
struct MergeStep {
  std::string file;
  // Sections of the files before this one that the step emptied.
  std::vector<std::string> replacedSections;
};

struct CombinedIni {
  IniFile ini;
  std::vector<MergeStep> steps;
};

// The mixin files a match option selects.
inline constexpr std::pair<std::string_view, std::string_view> kRulesMixins[] = {
    {"NoDogEngiKills", "nodogengikills.ini"},
};
// The mixin file of an option name, or nothing.
std::optional<std::string_view> mixinFileOf(std::string_view option);

// Base rules, the variant (after emptying the profile's replaced sections),
// then "rulesbw.ini"; every file required.
CombinedIni prepareRulesIni(ContentSource& source);
// Base art, the variant, then "artbw.ini".
CombinedIni prepareArtIni(ContentSource& source);
// Base AI, then the variant.
CombinedIni prepareAiIni(ContentSource& source);

struct MatchRulesSetup {
  std::string modeRulesFile;              // empty: no mode file
  std::vector<std::string> mixinOptions;  // option names such as "NoDogEngiKills"
  const IniFile* map = nullptr;
  std::string mapName = "map";
};

// A deep copy of the prepared rules with the mode file, the mixins and the
// map merged on top; the prepared INI is never touched.
CombinedIni combineMatchRules(const CombinedIni& prepared, ContentSource& source,
                              const MatchRulesSetup& setup);
// A deep copy of the prepared art with the map's art merged on top.
CombinedIni combineMatchArt(const CombinedIni& prepared, const IniFile* map, const std::string& mapName);

}  // namespace veldrun::rules
