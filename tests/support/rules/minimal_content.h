// The shared minimal rules content: the files of kMinimalRulesIni and its
// siblings plus the engine's own override files, served from memory, and
// shortcuts to the rules database and art registry of a match on them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/embedded_files.h"
#include "engine/rules/content/memory_content_source.h"
#include "engine/rules/content/rules_content.h"
#include "support/rules/minimal_rules_ini.h"

namespace veldrun::testing {

// The engine's override files, as the executable carries them.
inline constexpr std::string_view kEngineRulesFiles[] = {
    "rulesbw.ini", "artbw.ini", "mpmodesbw.ini", "mpfreeforallmd.ini", "nodogengikills.ini",
};

inline std::string embeddedText(std::string_view name) {
  std::optional<std::string> text = readEmbeddedText(name);
  if (!text) throw std::runtime_error("missing embedded file " + std::string(name));
  return *text;
}

// The theater files the content hash lists for Yuri's Revenge.
inline const std::vector<std::string> kMinimalTheaterIniNames{
    "temperatmd.ini", "snowmd.ini", "urbanmd.ini", "urbannmd.ini", "desertmd.ini", "lunarmd.ini"};

// Every file of the minimal content (name, bytes): the game's rules, art and
// AI files, a game-mode file, the engine's override files, the theater files
// and a stand-in shroud image.
inline std::vector<std::pair<std::string, std::string>> minimalContentFiles() {
  std::vector<std::pair<std::string, std::string>> files{
      {"rulesmd.ini", std::string(kMinimalRulesIni)},
      {"artmd.ini", std::string(kMinimalArtIni)},
      {"aimd.ini", std::string(kMinimalAiIni)},
      {"mpbattle.ini", std::string(kMinimalBattleModeIni)},
      {"shroud.shp", std::string("\x00\x00\x3c\x00\x1e\x00\x01\x00", 8)},
  };
  for (std::string_view name : kEngineRulesFiles) files.emplace_back(std::string(name), embeddedText(name));
  for (const std::string& theater : kMinimalTheaterIniNames) {
    files.emplace_back(theater, "[General]\nName=" + theater + "\n");
  }
  return files;
}

// A Yuri's Revenge content source with the minimal content.
inline std::unique_ptr<rules::MemoryContentSource> minimalContentSource() {
  auto source = std::make_unique<rules::MemoryContentSource>("yr");
  for (auto& [name, bytes] : minimalContentFiles()) source->setFile(name, bytes);
  return source;
}

// A match on the minimal content; `extraRules` is merged like a map would be.
struct MinimalMatch {
  std::unique_ptr<rules::MemoryContentSource> source = minimalContentSource();
  rules::RulesContent content;
  std::optional<IniFile> map;
  rules::MatchContent match;

  explicit MinimalMatch(std::string_view extraRules = {}, rules::MatchSetup setup = {}) {
    content.loadRules(*source);
    if (!extraRules.empty()) {
      map.emplace(extraRules);
      setup.map = &*map;
    }
    match = content.prepareMatch(*source, setup);
  }

  rules::Rules& rules() { return *match.rules; }
  rules::Art& art() { return *match.art; }
};

// A techno record of one section (given as its INI lines) read against the
// match's global rules. The section lives in `holder`.
inline rules::TechnoRules buildTechno(rules::Rules& rules, IniFile& holder, rules::ObjectType type,
                                      std::string_view body, const std::string& name) {
  holder = IniFile("[" + name + "]\n" + std::string(body));
  return rules::TechnoRules(type, *holder.getSection(name), 0,
                            {rules.general, rules.armorRegistry, rules.sideRegistry, rules.particles});
}

}  // namespace veldrun::testing
