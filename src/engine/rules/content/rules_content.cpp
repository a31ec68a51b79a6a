/*
 * Holds the combined rules, art and AI files, the mode catalogue and the content hash, and builds
 * separate databases from them for each match. loadRules has to run first, because the getters
 * throw until it has; prepareMatch then works on copies, so one loaded content can serve many
 * matches.
 */
#include "engine/rules/content/rules_content.h"

#include "engine/rules/content/content_hash.h"
#include "engine/rules/content/content_source.h"

namespace veldrun::rules {

GameModes readGameModes(ContentSource& source) {
  // A mode whose rules file is absent simply has no lobby limits.
  return GameModes::read(source.getIni("mpmodesbw.ini"),
                         [&](std::string_view name) { return source.findIni(name).value_or(IniFile()); });
}

// Each result is built in a local first, so an exception from a missing file or a malformed
// catalogue leaves the earlier content in place. The catalogue is read before the hash, because
// the hash also covers the mode files.
void RulesContent::loadRules(ContentSource& source) {
  CombinedIni rules = prepareRulesIni(source);
  CombinedIni art = prepareArtIni(source);
  CombinedIni ai = prepareAiIni(source);
  GameModes modes = readGameModes(source);
  uint32_t hash = computeModHash(source, modes);
  rules_ = std::move(rules);
  art_ = std::move(art);
  ai_ = std::move(ai);
  modes_ = std::move(modes);
  modHash_ = hash;
  contentIdentity_ = contentIdentity(hash, source);
}

const CombinedIni& RulesContent::getRules() const {
  if (!rules_) throw RulesError("Rules must be loaded first");
  return *rules_;
}

const CombinedIni& RulesContent::getArt() const {
  if (!art_) throw RulesError("Art must be loaded first");
  return *art_;
}

const CombinedIni& RulesContent::getAi() const {
  if (!ai_) throw RulesError("AI must be loaded first");
  return *ai_;
}

uint32_t RulesContent::getModHash() const {
  // A hash of 0 cannot mark "not loaded", as it is also a possible CRC, so the presence of the
  // rules is tested instead.
  if (!rules_) throw RulesError("Rules must be loaded first");
  return modHash_;
}

const std::string& RulesContent::getContentIdentity() const {
  if (!rules_) throw RulesError("Rules must be loaded first");
  return contentIdentity_;
}

std::string RulesContent::getVersion() {
  return engineVersionText();
}

const GameModes& RulesContent::getMpModes() const {
  if (!rules_) throw RulesError("Rules must be loaded first");
  return modes_;
}

MatchContent RulesContent::prepareMatch(ContentSource& source, const MatchSetup& setup) const {
  MatchRulesSetup rulesSetup;
  // An unknown mode id throws here; without an id the file name stays empty and no mode rules are
  // merged.
  if (setup.modeId) rulesSetup.modeRulesFile = getMpModes().getById(*setup.modeId).rulesOverride;
  rulesSetup.mixinOptions = setup.mixinOptions;
  rulesSetup.map = setup.map;
  rulesSetup.mapName = setup.mapName;
  CombinedIni rules = combineMatchRules(getRules(), source, rulesSetup);
  CombinedIni art = combineMatchArt(getArt(), setup.map, setup.mapName);
  MatchContent match;
  match.rulesSteps = std::move(rules.steps);
  match.artSteps = std::move(art.steps);
  // The rules must exist before the art, whose constructor takes them by reference. Being on the
  // heap, they keep their address when the MatchContent is moved.
  match.rules = std::make_unique<Rules>(std::move(rules.ini));
  match.art = std::make_unique<Art>(*match.rules, std::move(art.ini), setup.map);
  return match;
}

}  // namespace veldrun::rules
