// `veldrun content summary [--json]`: starts on the imported game content
// without a window (importing the built-in demo content when nothing is
// imported), then tells what loaded: archives, objects, game modes and maps.
#include <iostream>

#include <fmt/format.h>

#include "cli/verbs/verbs.h"
#include "common/error.h"
#include "common/worker_pool.h"
#include "demo/generator.h"
#include "engine/app/startup/content_start.h"
#include "engine/rules/rules.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

using Json = nlohmann::ordered_json;

// Joins the names in the order of `ids`, not of `modes`. With modes 1 "A" and 2 "B", the ids [2,
// 1] give "B, A". An id that matches no mode is skipped, so the result can be empty.
std::string modeNames(const Json& modes, const Json& ids) {
  std::string names;
  for (const Json& id : ids) {
    for (const Json& mode : modes) {
      if (mode["id"] == id) names += (names.empty() ? "" : ", ") + mode["name"].get<std::string>();
    }
  }
  return names;
}

// What loaded: the report, the archives mounted, objects per kind, the game
// modes, and every map with its title, player count and modes.
Json contentSummary(app::ContentStart& content) {
  const app::ContentStartReport& report = content.report();
  // Built from a clone of the INI, so this Rules object works on its own copy and not on the one
  // the loaded content uses.
  const rules::Rules all(content.rules().getRules().ini.clone());
  Json objects = {
      {"buildings", all.buildingTypes.size()},    {"infantry", all.infantryTypes.size()},
      {"vehicles", all.vehicleTypes.size()},      {"aircraft", all.aircraftTypes.size()},
      {"terrain", all.terrainTypes.size()},       {"overlays", all.overlayTypes.size()},
      {"smudges", all.smudgeTypes.size()},        {"animations", all.animationTypes.size()},
      {"weapons", all.weaponTypes.size()},        {"warheads", all.warheadTypes.size()},
      {"sides", all.sideRegistry.sides().size()}, {"countries", all.countryRules.size()},
  };
  // An explicit array prints as [] when there are no modes; a default Json value would print as
  // null.
  Json modes = Json::array();
  for (const rules::GameMode& mode : content.rules().getMpModes().getAll())
    modes.push_back(
        {{"id", mode.id}, {"name", content.strings().get(mode.label)}, {"rules", mode.rulesOverride}});
  Json maps = Json::array();
  for (const MapManifest& map : content.maps().getAll()) {
    Json mapModes = Json::array();
    // Only the ids are stored with the map. The text output looks their names up through
    // modeNames.
    for (int id : map.gameModes) mapModes.push_back(id);
    maps.push_back({{"file", map.fileName},
                    {"title", map.getFullMapTitle(content.strings())},
                    {"players", map.maxSlots},
                    {"gameModes", mapModes}});
  }
  // printSummary reads these keys by name and type, so renaming one changes the --json output and
  // breaks the text output too.
  return {
      {"demoContent",
       {{"folder", report.demoFolder},
        {"version", demo::kDemoContentVersion},
        {"generated", report.demoGenerated}}},
      {"import",
       {{"demoVersion", report.importedDemoVersion},
        {"importedNow", report.demoImported},
        {"files", report.importedFiles},
        {"bytes", report.importedBytes}}},
      {"seed",
       {{"files", report.seed.files},
        {"bytes", report.seed.bytes},
        {"written", report.seed.written},
        {"alreadySeeded", report.seed.alreadySeeded}}},
      {"content", content.selection().id},
      {"profile", report.profile},
      {"contentIdentity", content.rules().getContentIdentity()},
      {"archives", content.engine().vfs().listArchives()},
      {"objects", objects},
      {"gameModes", modes},
      {"maps", maps},
  };
}

// Works from the JSON summary alone, so the text and the --json output cannot disagree about the
// data. A get<>() on a missing or wrongly typed value throws, and runSummary's handler catches it.
void printSummary(const Json& s) {
  const Json& demo = s["demoContent"];
  const Json& import = s["import"];
  // A version above 0 marks the import as demo content; with 0 the folder and the "now" notes are
  // left out.
  if (import["demoVersion"].get<int>() > 0) {
    std::cout << fmt::format("Game import: the demo content, version {}, from {}{}{}\n",
                             import["demoVersion"].get<int>(), demo["folder"].get<std::string>(),
                             demo["generated"].get<bool>() ? " (generated now)" : "",
                             import["importedNow"].get<bool>() ? ", imported now" : "");
  } else {
    std::cout << "Game import: your own game\n";
  }
  std::cout << fmt::format("  {} files, {} bytes\n", import["files"].get<uint64_t>(),
                           import["bytes"].get<uint64_t>());
  const Json& seed = s["seed"];
  std::cout << fmt::format("Engine storage: {} files ({} bytes), {} written now\n",
                           seed["files"].get<size_t>(), seed["bytes"].get<uint64_t>(),
                           seed["written"].get<size_t>());
  std::cout << fmt::format("Content: {}\n", s["content"].get<std::string>());
  std::cout << fmt::format("Profile: {}, content {}\n", s["profile"].get<std::string>(),
                           s["contentIdentity"].get<std::string>());
  std::string archives;
  // The separator goes in front of every name but the first, so an empty list prints nothing after
  // the colon.
  for (const Json& name : s["archives"]) archives += (archives.empty() ? "" : ", ") + name.get<std::string>();
  std::cout << fmt::format("Archives mounted ({}): {}\n", s["archives"].size(), archives);
  std::string objects;
  // ordered_json keeps the order of insertion, so the kinds are printed in the order
  // contentSummary lists them, not alphabetically.
  for (const auto& [kind, count] : s["objects"].items())
    objects += fmt::format("{}{} {}", objects.empty() ? "" : ", ", count.get<size_t>(), kind);
  std::cout << "Objects: " << objects << "\n";
  std::cout << fmt::format("Game modes ({}): {}\n", s["gameModes"].size(), [&] {
    std::string names;
    for (const Json& mode : s["gameModes"])
      names += (names.empty() ? "" : ", ") + mode["name"].get<std::string>();
    return names;
  }());
  std::cout << fmt::format("Maps ({}):\n", s["maps"].size());
  for (const Json& map : s["maps"]) {
    // A map whose ids match no known mode still gets its line, with nothing after the last dash.
    std::cout << fmt::format("  {} - {} players - {}\n", map["title"].get<std::string>(),
                             map["players"].get<int>(), modeNames(s["gameModes"], map["gameModes"]));
  }
}

int runSummary(const GlobalOptions& global, bool json) {
  // Declared first because both the lock and the content are made from it, so it outlives them.
  shell::AppData appData(global.dataDir);
  try {
    // Housekeeping has to run before the content starts. The lock stays in scope until the summary
    // is printed, and it is released after `loaded` has been destroyed.
    shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
    // The content and mod chosen by the global options are passed on here, so the summary
    // describes that selection.
    std::unique_ptr<app::ContentStart> loaded =
        app::ContentStart::run(appData, WorkerPool::shared(), {.content = {global.content, global.mod}});
    // The whole summary is built before anything is printed, so a failure while loading leaves no
    // partial output on standard output.
    const Json summary = contentSummary(*loaded);
    if (json) {
      std::cout << summary.dump() << "\n";
    } else {
      printSummary(summary);
    }
    return kExitOk;
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

}  // namespace

void registerContentVerbs(VerbRegistry& verbs) {
  // Shared with the action, because the flag is parsed after this function has returned.
  auto json = std::make_shared<bool>(false);
  // "summary" is the only subcommand so far.
  CLI::App* content = verbs.add("content", "The game content the program plays",
                                [json, &verbs] { return runSummary(verbs.global(), *json); });
  // Calling the verb without a subcommand is an error, so the action can run the summary without
  // checking which one was chosen.
  content->require_subcommand(1);
  CLI::App* summary = content->add_subcommand(
      "summary", "Import the demo content if nothing is imported, load the content and tell what loaded");
  summary->add_flag("--json", *json, "Print the summary as one JSON object");
}

}  // namespace veldrun::cli
