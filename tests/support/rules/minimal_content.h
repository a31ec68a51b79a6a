// The shared minimal rules content: the files of kMinimalRulesIni and its
// siblings plus the engine's own override files, served from memory, and
// shortcuts to the rules database and art registry of a match on them.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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

// A Yuri's Revenge content source with the minimal set, the theater files the
// content hash lists and a stand-in shroud image.
inline std::unique_ptr<rules::MemoryContentSource> minimalContentSource() {
  auto source = std::make_unique<rules::MemoryContentSource>("yr");
  source->setFile("rulesmd.ini", std::string(kMinimalRulesIni));
  source->setFile("artmd.ini", std::string(kMinimalArtIni));
  source->setFile("aimd.ini", std::string(kMinimalAiIni));
  source->setFile("mpbattle.ini", std::string(kMinimalBattleModeIni));
  for (std::string_view name : kEngineRulesFiles) source->setFile(std::string(name), embeddedText(name));
  source->setFile("shroud.shp", std::string("\x00\x00\x3c\x00\x1e\x00\x01\x00", 8));
  std::vector<std::string> theaters{"temperatmd.ini", "snowmd.ini", "urbanmd.ini"};
  for (const std::string& theater : theaters) source->setFile(theater, "[General]\nName=" + theater + "\n");
  source->setTheaterIniNames(std::move(theaters));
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

}  // namespace veldrun::testing
