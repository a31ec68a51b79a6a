/*
 * Combines INI files in layers, where a later file overrides an earlier one, and records each
 * merged file as a step so that a value can be traced afterwards. The prepare functions build the
 * installation's lasting combinations from required files; the match functions clone those and add
 * the mode, mixin and map layers. Rules files go through a merge with a special case for bounties,
 * while art and AI files are merged plainly.
 */
#include "engine/rules/content/rules_merge.h"

#include "common/text.h"
#include "engine/rules/content/content_source.h"

namespace veldrun::rules {

// A flat Bounty.Value is meant to take the place of bounties per rank, but a plain merge would
// leave the receiving section's rank keys standing beside it. They are deleted before the merge,
// so rank keys that the incoming section sets itself still arrive.
void mergeRules(IniFile& into, const IniFile& incoming) {
  for (const IniSection* section : incoming.getOrderedSections()) {
    if (!section->has("Bounty.Value")) continue;
    if (IniSection* receiving = into.getSection(section->name())) {
      for (std::string_view key : kRankBountyKeys) receiving->deleteKey(key);
    }
  }
  into.mergeWith(incoming);
}

std::optional<std::string_view> mixinFileOf(std::string_view option) {
  for (const auto& [name, file] : kRulesMixins) {
    if (text::equalsIgnoreCase(name, option)) return file;
  }
  return std::nullopt;
}

namespace {

enum class MergeRule { Rules, Plain };

void merge(IniFile& into, const IniFile& incoming, MergeRule rule) {
  if (rule == MergeRule::Rules) {
    mergeRules(into, incoming);
  } else {
    into.mergeWith(incoming);
  }
}

// The edition's base file, then the profile's variant when it differs.
CombinedIni baseAndVariant(ContentSource& source, std::string_view name, MergeRule rule,
                           bool replaceSections) {
  CombinedIni combined;
  std::string baseName = source.engineBaseFileName(name);
  combined.ini = source.getRequiredIni(baseName);
  combined.steps.push_back({baseName, {}});
  std::string variantName = source.fileNameVariant(name);
  // When both names resolve to the same file it is merged once and leaves a single step.
  if (text::equalsIgnoreCase(variantName, baseName)) return combined;
  IniFile variant = source.getRequiredIni(variantName);
  MergeStep step{variantName, {}};
  if (replaceSections) {
    for (const std::string& sectionName : source.profile().replaceRuleSections) {
      IniSection* section = combined.ini.getSection(sectionName);
      // The section is emptied only when both files have it; if the variant lacks it, the base
      // values stay. Only emptied sections are recorded, since the explanation treats the listed
      // ones as wiped by this step.
      if (!section || !variant.getSection(sectionName)) continue;
      *section = IniSection(section->name());
      step.replacedSections.push_back(section->name());
    }
  }
  merge(combined.ini, variant, rule);
  combined.steps.push_back(std::move(step));
  return combined;
}

void mergeRequired(CombinedIni& combined, ContentSource& source, std::string_view name, MergeRule rule) {
  // getRequiredIni throws before the step is added, so a recorded step stands for a file that was
  // really merged.
  merge(combined.ini, source.getRequiredIni(name), rule);
  combined.steps.push_back({std::string(name), {}});
}

}  // namespace

CombinedIni prepareRulesIni(ContentSource& source) {
  CombinedIni combined = baseAndVariant(source, "rules.ini", MergeRule::Rules, true);
  mergeRequired(combined, source, "rulesbw.ini", MergeRule::Rules);
  return combined;
}

CombinedIni prepareArtIni(ContentSource& source) {
  CombinedIni combined = baseAndVariant(source, "art.ini", MergeRule::Plain, false);
  mergeRequired(combined, source, "artbw.ini", MergeRule::Plain);
  return combined;
}

CombinedIni prepareAiIni(ContentSource& source) {
  return baseAndVariant(source, "ai.ini", MergeRule::Plain, false);
}

CombinedIni combineMatchRules(const CombinedIni& prepared, ContentSource& source,
                              const MatchRulesSetup& setup) {
  // The clone keeps the prepared INI unchanged for the next match, and the copied steps let the
  // history continue from the installation's files.
  CombinedIni combined{prepared.ini.clone(), prepared.steps};
  auto mergeOptional = [&](std::string_view name) {
    // A missing file merges as an empty INI after a warning, and its step is still recorded.
    mergeRules(combined.ini, source.getIni(name));
    combined.steps.push_back({std::string(name), {}});
  };
  // The order sets the precedence: mode rules first, then mixins in the order given, then the map,
  // which can override them all. An option without a mixin file is skipped.
  if (!setup.modeRulesFile.empty()) mergeOptional(setup.modeRulesFile);
  for (const std::string& option : setup.mixinOptions) {
    if (std::optional<std::string_view> file = mixinFileOf(option)) mergeOptional(*file);
  }
  if (setup.map) {
    mergeRules(combined.ini, *setup.map);
    // The map is handed in already parsed, so its step carries the map's name from the setup.
    combined.steps.push_back({setup.mapName, {}});
  }
  return combined;
}

// Maps may change art too, but without the bounty handling; with no map the result is just a copy
// of the prepared art.
CombinedIni combineMatchArt(const CombinedIni& prepared, const IniFile* map, const std::string& mapName) {
  CombinedIni combined{prepared.ini.clone(), prepared.steps};
  if (map) {
    combined.ini.mergeWith(*map);
    combined.steps.push_back({mapName, {}});
  }
  return combined;
}

}  // namespace veldrun::rules
