/*
 * Generates candidate names for archives and campaign files, and derives an archive's layer and
 * source from its name. The list functions never test that a file exists, so the result is what to
 * look for, not what is there. Lists whose order counts are plain vectors, while lists whose
 * spellings can coincide pass through a case-insensitive set first. wellKnownGameFileNames runs
 * several of the other functions for each registered profile and joins their results.
 */
#include "engine/data/vfs/archive_names.h"

#include <fmt/format.h>

#include <regex>

#include "common/ordered_map.h"
#include "common/text.h"
#include "engine/data/vfs/game_path.h"

namespace veldrun {

namespace {

std::string twoDigits(int n) {
  return fmt::format("{:02d}", n);
}

// Only the text is lower-cased, so the part must be passed in lower case or it cannot match.
bool containsIgnoreCase(std::string_view text, std::string_view part) {
  return text::toLowerAscii(text).find(part) != std::string::npos;
}

}  // namespace

std::vector<std::string> implicitMixNames(GameEdition edition) {
  struct Name {
    const char* name;
    bool expansionOnly;
  };
  // The order of this table is the order of the result. An expansion archive usually stands before
  // its base, but conquer.mix precedes conqmd.mix, so the rows cannot be sorted or generated from
  // the names. Red Alert 2 gets the 13 entries marked false, Yuri's Revenge all 25.
  static constexpr Name kOrder[] = {
      {"langmd.mix", true},  {"language.mix", false}, {"ra2md.mix", true},    {"ra2.mix", false},
      {"cachemd.mix", true}, {"cache.mix", false},    {"loadmd.mix", true},   {"load.mix", false},
      {"localmd.mix", true}, {"local.mix", false},    {"ntrlmd.mix", true},   {"neutral.mix", false},
      {"audiomd.mix", true}, {"audio.mix", false},    {"conquer.mix", false}, {"conqmd.mix", true},
      {"genermd.mix", true}, {"generic.mix", false},  {"isogenmd.mix", true}, {"isogen.mix", false},
      {"cameomd.mix", true}, {"cameo.mix", false},    {"cameobw.mix", false}, {"multimd.mix", true},
      {"multi.mix", false},
  };
  std::vector<std::string> names;
  for (const Name& n : kOrder) {
    if (!n.expansionOnly || edition == GameEdition::YurisRevenge) names.emplace_back(n.name);
  }
  return names;
}

std::vector<std::string> audioBagNames() {
  std::vector<std::string> names = {"audio.bag", "ares.bag"};
  for (int n = 1; n <= 99; ++n) names.push_back("audio" + twoDigits(n) + ".bag");
  return names;
}

std::string audioIndexNameFor(std::string_view bagName) {
  // Exactly three characters are cut and the dot stays, so the name must end in a three-letter
  // extension: "ares.bag" becomes "ares." and then "ares.idx".
  return std::string(bagName.substr(0, bagName.size() - 3)) + "idx";
}

std::vector<std::string> extraMixNames(const GameProfile& profile) {
  std::vector<std::string> names;
  for (const char* prefix : {"ecache", "expand", "elocal"}) {
    // Counting down puts higher numbers first within one prefix, and all of ecache comes before
    // any expand. The mental-omega profile has the Yuri's Revenge edition, so it gets three names
    // per number, 900 in all, against 600 for yr and 300 for ra2.
    for (int n = 99; n >= 0; --n) {
      std::string number = twoDigits(n);
      if (profile.id == "mental-omega") names.push_back(prefix + std::string("mo") + number + ".mix");
      if (profile.edition == GameEdition::YurisRevenge)
        names.push_back(prefix + std::string("md") + number + ".mix");
      names.push_back(prefix + number + ".mix");
    }
  }
  return names;
}

ArchiveDescriptorFields defaultDescriptorFor(std::string_view name) {
  static const std::regex numbered(R"((ecache|expand|elocal)(md|mo)?\d\d\.mix)", std::regex::icase);
  std::string leaf(gamePathLeaf(name));
  // The numbered pattern has to be tried first: expandmd07.mix also contains "md" and would
  // otherwise land in the Expansion layer.
  if (std::regex_match(leaf, numbered))
    return ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch, "mod");
  // Any "bw" in the leaf counts, so cameobw.mix is placed here, and a name holding both "bw" and
  // "md" never reaches the next test.
  if (containsIgnoreCase(leaf, "bw"))
    return ArchiveDescriptorFields::ofLayer(ResourceLayer::ExtensionRuntime, "engine");
  if (containsIgnoreCase(leaf, "md"))
    return ArchiveDescriptorFields::ofLayer(ResourceLayer::Expansion, "game");
  return ArchiveDescriptorFields::ofLayer(ResourceLayer::BaseGame, "game");
}

ArchiveDescriptorFields extraArchiveDescriptor(std::string_view name) {
  // Testing "mo" before "md" decides names that contain both. As examples, expandmo01.mix gives
  // ModPatch and expandmd07.mix gives ModCore.
  if (containsIgnoreCase(name, "mo")) return ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch, "mod");
  if (containsIgnoreCase(name, "md")) return ArchiveDescriptorFields::ofLayer(ResourceLayer::ModCore, "mod");
  return ArchiveDescriptorFields::ofLayer(ResourceLayer::ModPatch, "mod");
}

bool isCampaignArchiveLeaf(std::string_view leaf) {
  static const std::regex campaign(
      R"((movie|mov|movmd|movmo|campaigns?(md|mo)?|missions?(md|mo)?|battles?(md|mo)?|battledata|battleclient)\d*\.mix)",
      std::regex::icase);
  // The whole leaf must match, so a folder in front or a suffix such as " (1)" makes it fail.
  // Trailing digits are allowed: missionsmd2.mix matches.
  return std::regex_match(std::string(leaf), campaign);
}

std::vector<std::string> campaignArchiveCandidates(const GameProfile& profile) {
  static constexpr const char* kStems[] = {
      "campaign",   "campaignmd", "campaignmo", "mission",    "missionmd",   "missionmo", "missions",
      "missionsmd", "missionsmo", "movie",      "movies",     "mov",         "movmd",     "movmo",
      "battle",     "battlemd",   "battlemo",   "battledata", "battleclient"};
  static constexpr int kNumbers[] = {0, 1, 2, 3, 10, 15, 42, 98, 99};
  CaseInsensitiveSet names;
  for (const std::string& name : profile.campaignArchiveNames) names.insert(name);
  for (const char* stem : kStems) {
    names.insert(std::string(stem) + ".mix");
    // Numbers below ten yield two spellings, mission1.mix and mission01.mix. From 10 on both are
    // equal and the set keeps one, which leaves 14 names per stem.
    for (int n : kNumbers) {
      names.insert(std::string(stem) + std::to_string(n) + ".mix");
      names.insert(std::string(stem) + twoDigits(n) + ".mix");
    }
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> campaignIniCandidates(const GameProfile& profile) {
  CaseInsensitiveSet names;
  for (const std::string& name : profile.campaignIniFiles) names.insert(name);
  names.insert("BattleClient.ini");
  names.insert("INI/BattleClient.ini");
  // Padding sets a minimum width, so 7 gives the spellings 7, 07 and 007, 42 gives 42 and 042, and
  // 500 gives just one. The set absorbs the repeats.
  for (int n = 0; n <= 999; ++n) {
    names.insert("BattleClient" + std::to_string(n) + ".ini");
    names.insert(fmt::format("BattleClient{:02d}.ini", n));
    names.insert(fmt::format("BattleClient{:03d}.ini", n));
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> wellKnownGameFileNames() {
  CaseInsensitiveSet names;
  auto addAll = [&](const std::vector<std::string>& list) {
    for (const std::string& name : list) names.insert(name);
  };
  for (const GameProfile* profile : allGameProfiles()) {
    addAll(implicitMixNames(profile->edition));
    addAll(extraMixNames(*profile));
    addAll(profile->requiredFiles);
    addAll(profile->campaignIniFiles);
    addAll(campaignArchiveCandidates(*profile));
    for (const auto& map : {profile->fileNameOverrides, profile->optionalFileNameOverrides,
                            profile->campaignFileNameOverrides}) {
      // Both sides of an override are real file names, so the key is as useful for naming a member
      // as its replacement.
      for (const auto& [from, to] : map) {
        names.insert(from);
        names.insert(to);
      }
    }
  }
  std::vector<std::string> bags = audioBagNames();
  addAll(bags);
  for (const std::string& bag : bags) names.insert(audioIndexNameFor(bag));
  for (const char* base : {"rules.ini", "art.ini", "ai.ini", "sound.ini", "eva.ini", "theme.ini", "ui.ini",
                           "battle.ini", "keyboard.ini", "missions.pkt", "ra2.csf", "mapsel.ini"}) {
    names.insert(base);
    // Adds the "md" spelling next to the plain one, for example ra2md.csf beside ra2.csf.
    names.insert(engineBaseFileName(GameEdition::YurisRevenge, base));
  }
  return {names.begin(), names.end()};
}

}  // namespace veldrun
