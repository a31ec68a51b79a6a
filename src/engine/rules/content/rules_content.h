// The rules content of an installation: the rules, art and AI files combined
// once at content preparation, the game-mode catalogue and the content
// hash; and, per match, a fresh rules database and art registry built on a
// deep copy of them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rules/art/art.h"
#include "engine/rules/content/game_modes.h"
#include "engine/rules/content/rules_merge.h"
#include "engine/rules/rules.h"

namespace veldrun::rules {

class ContentSource;

struct MatchSetup {
  std::optional<int64_t> modeId;          // the game mode whose rules file applies
  std::vector<std::string> mixinOptions;  // enabled options with a mixin file
  const IniFile* map = nullptr;
  std::string mapName = "map";
};

// Everything one match reads its rules from; the rules database and the art
// registry own their per-match INIs.
struct MatchContent {
  std::vector<MergeStep> rulesSteps;
  std::vector<MergeStep> artSteps;
  std::unique_ptr<Rules> rules;
  std::unique_ptr<Art> art;
};

class RulesContent {
 public:
  // Combines rules, art and AI and reads the catalogue and the hash.
  void loadRules(ContentSource& source);
  bool isLoaded() const { return rules_.has_value(); }

  const CombinedIni& getRules() const;  // "Rules must be loaded first"
  const CombinedIni& getArt() const;    // "Art must be loaded first"
  const CombinedIni& getAi() const;     // "AI must be loaded first"
  uint32_t getModHash() const;          // "Rules must be loaded first"
  const std::string& getContentIdentity() const;
  static std::string getVersion();
  const GameModes& getMpModes() const;

  MatchContent prepareMatch(ContentSource& source, const MatchSetup& setup) const;

 private:
  std::optional<CombinedIni> rules_, art_, ai_;
  GameModes modes_;
  uint32_t modHash_ = 0;
  std::string contentIdentity_;
};

// The catalogue of "mpmodesbw.ini" with each mode's rules file.
GameModes readGameModes(ContentSource& source);

}  // namespace veldrun::rules
