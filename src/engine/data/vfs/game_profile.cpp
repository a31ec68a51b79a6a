/*
 * Defines the supported game profiles, picks one from a list of file names, and translates generic
 * file names into those a profile uses. Each profile is built once on first use and lives until
 * the program ends, so callers may keep pointers to it and compare them. Detection cleans the
 * paths first and then asks about the most specific game before the more general ones. Name
 * resolution tries the profile's override tables and falls back to the edition's "md" rule.
 */
#include "engine/data/vfs/game_profile.h"

#include <regex>

#include "common/error.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

CaseInsensitiveMap<std::string> mapOf(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  CaseInsensitiveMap<std::string> map;
  for (auto [from, to] : pairs) map.insert(from, to);
  return map;
}

const std::vector<std::string> kRa2Required = {"language.mix", "multi.mix", "ra2.mix"};
// The Yuri's Revenge list contains the whole Red Alert 2 list, since the expansion is installed on
// top of the base game.
const std::vector<std::string> kYrRequired = {"language.mix", "multi.mix",   "ra2.mix",
                                              "langmd.mix",   "multimd.mix", "ra2md.mix"};

GameProfile makeRa2() {
  GameProfile p;
  p.id = "ra2";
  p.displayName = "Red Alert 2";
  p.edition = GameEdition::RedAlert2;
  p.requiredFiles = kRa2Required;
  p.campaignIniFiles = {"battle.ini", "mission.ini", "mapsel01.ini"};
  p.campaignRoots = {"Campaign", "Campaigns", "Missions"};
  return p;
}

GameProfile makeYr() {
  GameProfile p;
  p.id = "yr";
  p.displayName = "Yuri's Revenge";
  p.edition = GameEdition::YurisRevenge;
  p.requiredFiles = kYrRequired;
  p.campaignIniFiles = {"battlemd.ini", "missionmd.ini", "mapselmd.ini"};
  p.campaignRoots = {"Campaign", "Campaigns", "Missions"};
  // Applied by resolveCanonicalFile only when the replacement exists.
  p.campaignFileNameOverrides = mapOf(
      {{"battle.ini", "battlemd.ini"}, {"mission.ini", "missionmd.ini"}, {"mapsel01.ini", "mapselmd.ini"}});
  return p;
}

GameProfile makeMentalOmega() {
  GameProfile p;
  p.id = "mental-omega";
  p.displayName = "Mental Omega";
  p.edition = GameEdition::YurisRevenge;
  p.requiredFiles = kYrRequired;
  p.extensionRuntime = "ares";
  // These replacements are unconditional: rules.ini resolves to rulesmo.ini even when that file is
  // absent. The optional table below is used only for files that exist.
  p.fileNameOverrides =
      mapOf({{"rules.ini", "rulesmo.ini"}, {"art.ini", "artmo.ini"}, {"ai.ini", "aimo.ini"}});
  p.replaceRuleSections = {"Countries"};
  p.optionalFileNameOverrides = mapOf({{"ui.ini", "uimd.ini"},
                                       {"eva.ini", "evamo.ini"},
                                       {"sound.ini", "soundmo.ini"},
                                       {"missions.pkt", "missionsmo.pkt"}});
  p.multiplayerMapListFiles = {"INI/MentalOmegaMaps.ini"};
  p.nonMultiplayerMapRoots = {"MissionsMO", "Campaign", "Campaigns", "Missions"};
  p.campaignIniFiles = {"missionmo.ini", "mapselmo.ini"};
  p.campaignArchiveNames = {"campaign.mix", "missionsmo.mix", "missionmo.mix", "battlemo.mix",
                            "expandmo42.mix"};
  p.looseResourceFiles = {"rulesmo.ini", "artmo.ini",     "aimo.ini",     "evamo.ini",
                          "soundmo.ini", "missionmo.ini", "mapselmo.ini", "INI/MentalOmegaMaps.ini"};
  p.looseMapFolders = {"MissionsMO", "Maps"};
  return p;
}

const GameProfile& ra2Profile() {
  // A local static gives the profile one fixed address, which matters because Engine compares
  // profiles by pointer in its epoch.
  static const GameProfile profile = makeRa2();
  return profile;
}
const GameProfile& yrProfile() {
  static const GameProfile profile = makeYr();
  return profile;
}
const GameProfile& mentalOmegaProfile() {
  static const GameProfile profile = makeMentalOmega();
  return profile;
}

// Compiling a pattern is costly, so callers keep the result in a static.
std::regex pattern(const char* text) {
  return std::regex(text, std::regex::icase | std::regex::optimize);
}

// A lower-cased, normalised path with copy suffixes removed from its leaf.
struct DetectionPath {
  // Never empty, because rejected paths are skipped before one is built; leaf() depends on that.
  std::vector<std::string> segments;
  const std::string& leaf() const { return segments.back(); }
  // Keeps the copy suffix that the last segment has lost, so it can differ from the segments
  // joined together.
  std::string full;
};

// A single matching path is enough. The leaf is checked by exact name and by pattern, then the
// folders above it, so a file inside MissionsMO counts whatever it is called.
bool isMentalOmegaContent(const DetectionPath& path) {
  const std::string& leaf = path.leaf();
  if (leaf == "rulesmo.ini" || leaf == "artmo.ini") return true;
  static const std::regex expandMo = pattern(R"(expandmo\d\d\.mix)");
  static const std::regex archives =
      pattern(R"((missionmo|missionsmo|battlemo|campaignmo|movmo|mapsmo|multimo)\d*\.mix)");
  static const std::regex folders =
      pattern(R"(campaign|campaigns|mission|missions|missionsmd|missionsmo|mapsmo\d*)");
  if (std::regex_match(leaf, expandMo) || std::regex_match(leaf, archives)) return true;
  if (leaf == "missionmo.ini" || leaf == "mapselmo.ini" || leaf == "battlemo.ini") return true;
  if (text::startsWithIgnoreCase(leaf, "battleclient") && text::endsWithIgnoreCase(leaf, ".ini")) return true;
  // Stops before the leaf, so a file that merely bears one of the folder names does not count.
  for (size_t i = 0; i + 1 < path.segments.size(); ++i) {
    if (std::regex_match(path.segments[i], folders)) return true;
  }
  return false;
}

bool isYurisRevengeContent(const DetectionPath& path) {
  static const CaseInsensitiveSet leaves = [] {
    CaseInsensitiveSet set;
    for (const char* name :
         {"battlemd.ini", "missionmd.ini", "mapselmd.ini", "rulesmd.ini", "artmd.ini", "aimd.ini", "uimd.ini",
          "evamd.ini", "soundmd.ini", "langmd.mix", "multimd.mix", "ra2md.mix"}) {
      set.insert(name);
    }
    return set;
  }();
  static const std::regex expandMd = pattern(R"(expandmd\d\d\.mix)");
  // The map extension is tested at the end of the full path, so any file name ending in .yro
  // counts, in whatever folder it lies.
  return leaves.contains(path.leaf()) || text::endsWithIgnoreCase(path.full, ".yro") ||
         std::regex_match(path.leaf(), expandMd);
}

}  // namespace

std::string_view gameEditionText(GameEdition edition) {
  return edition == GameEdition::YurisRevenge ? "Red Alert 2 + Yuri's Revenge" : "Red Alert 2";
}

const std::vector<const GameProfile*>& allGameProfiles() {
  static const std::vector<const GameProfile*> profiles = {&ra2Profile(), &yrProfile(),
                                                           &mentalOmegaProfile()};
  return profiles;
}

const GameProfile& gameProfile(std::string_view id) {
  for (const GameProfile* profile : allGameProfiles()) {
    // Ids are compared exactly, case included, and an unknown one throws instead of falling back
    // to a default.
    if (profile->id == id) return *profile;
  }
  throw Error("Unknown game profile " + quotedName(id));
}

// A Mental Omega folder also holds Yuri's Revenge files, so the order of the questions decides:
// asked the other way round, it would be taken for plain yr. A list without any marker, an empty
// one included, ends as ra2.
const GameProfile& detectGameProfile(const std::vector<std::string>& paths) {
  std::vector<DetectionPath> normalized;
  for (const std::string& raw : paths) {
    std::optional<std::string> key = tryCanonicalGameKey(raw);
    // Paths that fail normalisation are ignored, so one odd entry does not stop the detection.
    if (!key) continue;
    DetectionPath path;
    for (std::string_view segment : text::split(*key, '/')) path.segments.emplace_back(segment);
    // Lets a duplicate download count as the original: "ra2md (1).mix" is seen as ra2md.mix.
    path.segments.back() = parseCopySuffix(path.segments.back()).canonicalSegment;
    path.full = *key;
    normalized.push_back(std::move(path));
  }
  auto any = [&](auto predicate) { return std::any_of(normalized.begin(), normalized.end(), predicate); };
  if (any(isMentalOmegaContent)) return mentalOmegaProfile();
  if (any(isYurisRevengeContent)) return yrProfile();
  if (any([](const DetectionPath& p) {
        return p.leaf() == "battle.ini" || p.leaf() == "mission.ini" || p.leaf() == "mapsel01.ini";
      })) {
    return ra2Profile();
  }
  for (const std::string& required : yrProfile().requiredFiles) {
    if (!any([&](const DetectionPath& p) { return p.leaf() == required; })) return ra2Profile();
  }
  return yrProfile();
}

std::string engineBaseFileName(GameEdition edition, std::string_view name) {
  std::string trimmed(text::trim(name));
  // Red Alert 2 names are only trimmed, never given a suffix.
  if (edition == GameEdition::RedAlert2) return trimmed;
  std::string_view leaf = gamePathLeaf(trimmed);
  // BattleClient files keep their name in both editions.
  if (text::startsWithIgnoreCase(leaf, "battleclient") && text::endsWithIgnoreCase(leaf, ".ini"))
    return trimmed;
  size_t dot = trimmed.rfind('.');
  size_t slash = trimmed.rfind('/');
  // A dot inside a folder name is not an extension: in "v1.5/rules" the last dot lies before the
  // slash, so the suffix goes at the end and gives "v1.5/rulesmd".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = trimmed.size();
  std::string_view base = std::string_view(trimmed).substr(0, dot);
  // Makes the function repeatable: rules.ini becomes rulesmd.ini, and a second call leaves that as
  // it is.
  if (text::endsWithIgnoreCase(base, "md")) return trimmed;
  return std::string(base) + "md" + trimmed.substr(dot);
}

// Earlier tables win. For yr, mapsel01.ini becomes mapselmd.ini if that exists, else the edition
// rule gives mapsel01md.ini. The tables hold bare names, so "INI/rules.ini" matches none of them
// and gets only the edition rule.
std::string resolveCanonicalFile(const GameProfile& profile, std::string_view name,
                                 const std::function<bool(std::string_view)>& exists) {
  std::string key = text::toLowerAscii(text::trim(name));
  if (const std::string* forced = profile.fileNameOverrides.find(key)) return *forced;
  if (const std::string* optional = profile.optionalFileNameOverrides.find(key);
      optional && exists(*optional)) {
    return *optional;
  }
  if (const std::string* campaign = profile.campaignFileNameOverrides.find(key);
      campaign && exists(*campaign)) {
    return *campaign;
  }
  // Passes on the lower-cased key, so the caller's spelling is not preserved in the result.
  return engineBaseFileName(profile.edition, key);
}

}  // namespace veldrun
