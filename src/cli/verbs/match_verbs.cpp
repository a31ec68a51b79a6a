// `veldrun match`: one match without a window, on the imported content (the
// demo content when nothing is imported): the map, the players, the lobby
// options, a scenario and timed actions; the sync hash and state dumps at
// tick boundaries; one JSON object with --json.
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/inspect/warning_counter.h"
#include "cli/verbs/verbs.h"
#include "common/log.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "engine/app/match/content_match.h"
#include "engine/app/startup/content_start.h"
#include "engine/game/game.h"
#include "engine/game/game_speed.h"
#include "engine/match/lobby_resolution.h"
#include "engine/match/match_report.h"
#include "engine/match/match_runner.h"
#include "engine/match/scenario.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

using Json = nlohmann::ordered_json;

struct MatchOptions {
  std::string map;
  // This is optional so that a mode given on the command line can be told from none. Without one,
  // the mode in the lobby options stands.
  std::optional<int64_t> mode;
  std::vector<std::string> players;
  std::string opts;
  int64_t seed = 0;
  int32_t maxTicks = 54000;
  std::string scenario;
  std::string actions;
  int32_t hashEvery = 0;
  std::string dumpAt;
  std::string dumpDir = ".";
  bool json = false;
};

// Bad input from the command line: exit code 2.
VELDRUN_DEFINE_ERROR(UsageError, Error, "Invalid input");

// The word passed as what appears in both messages, so the user learns which of the options,
// scenario or actions files is at fault. A missing file and malformed JSON both end as a
// UsageError.
Json readJsonFile(const std::string& path, const char* what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError(fmt::format("Cannot read the {} file {}", what, path));
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    throw UsageError(fmt::format("The {} file {} is not JSON: {}", what, path, e.what()));
  }
}

// Turns the --dump-at list into an ordered set, so order and repeats in the input do not matter:
// "30, 10,30" gives 10 and 30. One bad part, such as -1 or 1.5, rejects the whole list.
std::set<int32_t> parseTicks(const std::string& list) {
  std::set<int32_t> ticks;
  for (std::string_view part : text::split(list, ',')) {
    const std::optional<double> value = num::parseNumber(text::trim(part));
    // The range is checked on the double, before the cast, because converting a double that does
    // not fit an int32_t is undefined behaviour.
    if (!value || !num::isInteger(*value) || *value < 0 || *value > INT32_MAX)
      throw UsageError("--dump-at takes tick numbers separated by commas");
    ticks.insert(static_cast<int32_t>(*value));
  }
  return ticks;
}

// KIND[:COUNTRY[:COLOR[:START[:TEAM]]]] into the lobby's slots.
void addPlayer(game::LobbyOptions& options, const std::string& slotText, const rules::Rules& rules,
               int humanNumber) {
  const std::vector<std::string_view> parts = text::split(slotText, ':');
  const std::string kind = text::toLowerAscii(parts[0]);
  // Reads one numeric field of the slot text. A field that is left out or says "random" gives
  // kRandomChoice, and otherwise it must be a whole number from 0 to 255. For "normal:random:3"
  // the colour is 3 and the start is random.
  auto number = [&](size_t index, const char* what) -> int {
    if (parts.size() <= index || text::equalsIgnoreCase(parts[index], "random")) return game::kRandomChoice;
    const std::optional<double> value = num::parseNumber(parts[index]);
    if (!value || !num::isInteger(*value) || *value < 0 || *value > 255)
      throw UsageError(fmt::format("--player {}: the {} is a number or \"random\"", slotText, what));
    return static_cast<int>(*value);
  };
  game::LobbySlot slot;
  if (parts.size() > 1 && !text::equalsIgnoreCase(parts[1], "random")) {
    // The country is matched by id or name, ignoring case. What the slot stores is the position in
    // the list of multiplayer countries, so the third entry gives 2. That number means nothing
    // against a list in another order.
    const std::vector<const rules::CountryRules*> countries = rules.getMultiplayerCountries();
    auto it = std::find_if(countries.begin(), countries.end(), [&](const rules::CountryRules* c) {
      return text::equalsIgnoreCase(c->id, parts[1]) || text::equalsIgnoreCase(c->name, parts[1]);
    });
    if (it == countries.end())
      throw UsageError(fmt::format("--player {}: no multiplayer country {}", slotText, parts[1]));
    slot.countryId = static_cast<int>(it - countries.begin());
  }
  slot.colorId = number(2, "colour");
  slot.startPos = number(3, "start");
  // A team that is left out becomes -1, unlike a colour or start that is left out, which becomes
  // kRandomChoice. Writing "random" as the team does give kRandomChoice.
  slot.teamId = parts.size() > 4 ? number(4, "team") : -1;
  if (kind == "human" || kind == "observer") {
    game::HumanSlot human;
    // Only the part shared by all slots is assigned through the base class; the fields that belong
    // to HumanSlot keep their defaults until they are set below.
    static_cast<game::LobbySlot&>(human) = slot;
    // This replaces a country read from the text. The country was still looked up above, so an
    // unknown one is refused for an observer too.
    if (kind == "observer") human.countryId = game::kObserverCountry;
    human.name = "Human " + std::to_string(humanNumber);
    options.humanPlayers.push_back(human);
  } else if (kind == "easy" || kind == "normal" || kind == "brutal" || kind.starts_with("bot:")) {
    game::AiSlot ai;
    static_cast<game::LobbySlot&>(ai) = slot;
    if (kind.starts_with("bot:")) {
      ai.customBotId = std::string(parts[0].substr(4));
    } else {
      ai.difficulty = kind;
    }
    options.aiPlayers.push_back(ai);
  } else {
    throw UsageError(
        fmt::format("--player {}: the kind is human, observer, easy, normal, brutal or bot:ID", slotText));
  }
}

// Prints the same report that --json dumps, reading its members by key. The report is const, so a
// lookup here cannot create a missing key; renaming a key in the report means changing it here as
// well.
void printText(const Json& report) {
  std::cout << fmt::format("{} ({}): {} ticks, {}, final hash {}\n", report["mapTitle"].get<std::string>(),
                           report["map"].get<std::string>(), report["ticksRun"].get<int>(),
                           report["outcome"].get<std::string>(), report["finalHash"].get<std::string>());
  for (const Json& player : report["players"]) {
    std::cout << fmt::format("  {} {} ({}): {}{}\n", player["index"].get<int>(),
                             player["name"].get<std::string>(), player["kind"].get<std::string>(),
                             player["defeated"].get<bool>() ? "defeated" : "playing",
                             player["observer"].get<bool>() ? ", observing" : "");
  }
}

// Sets up and runs the match in a fixed order: application data and its lock, content, map, lobby,
// scenario, actions, start, run, report. Errors are thrown from here and become an exit code in
// the verb's callback.
int runMatchVerb(const GlobalOptions& global, const MatchOptions& options) {
  shell::AppData appData(global.dataDir);
  // The lock is held in a local until the function returns, so it covers the whole match and not
  // just the housekeeping.
  shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
  std::unique_ptr<app::ContentStart> content =
      app::ContentStart::run(appData, WorkerPool::shared(), {.content = {global.content, global.mod}});
  app::ContentMap map = app::loadContentMap(*content, options.map);

  game::LobbyOptions lobby;
  if (!options.opts.empty()) lobby = game::LobbyOptions::fromJson(readJsonFile(options.opts, "options"));
  const rules::Rules allRules(content->rules().getRules().ini.clone());
  // Two "normal" players are used only when neither --player nor the options file names anyone. If
  // only the file names players, this list is empty and the file's slots stay.
  const std::vector<std::string> slotTexts =
      options.players.empty() && lobby.humanPlayers.empty() && lobby.aiPlayers.empty()
          ? std::vector<std::string>{"normal", "normal"}
          : options.players;
  // Slots from the command line replace those of the options file and are not added to them. Two
  // --player options over a file with four players give a match of two.
  if (!slotTexts.empty()) {
    lobby.humanPlayers.clear();
    lobby.aiPlayers.clear();
  }
  int humans = 0;
  // The number passed on counts all slots, not only the human ones: for "normal" followed by
  // "human", the human is called "Human 2".
  for (const std::string& slotText : slotTexts) addPlayer(lobby, slotText, allRules, ++humans);
  if (options.mode) lobby.gameMode = *options.mode;
  // Created before the match is set up and read only when the report is built, so set-up, scenario
  // and run all fall within its lifetime.
  WarningCounter warnings;
  // The map is moved into the match here, so later code must reach it through setup.map() and not
  // through the local variable.
  app::ContentMatch setup(*content, std::move(map), lobby, std::to_string(options.seed));
  game::Game* game = &setup.game();
  // The scenario goes in before start(), so the game starts with its credits and objects already
  // placed.
  if (!options.scenario.empty()) match::applyScenario(*game, readJsonFile(options.scenario, "scenario"));
  match::TimedActions actions;
  if (!options.actions.empty())
    actions = match::TimedActions::fromJson(readJsonFile(options.actions, "actions"));

  game->start();
  match::LocalTurnManager turns(*game, speedFactorForSetting(static_cast<int>(game->options().gameSpeed)));
  match::RunOptions run;
  run.maxTicks = options.maxTicks;
  run.hashEvery = options.hashEvery;
  if (!options.dumpAt.empty()) run.dumpAt = parseTicks(options.dumpAt);
  run.dumpDir = options.dumpDir;
  const match::RunResult result = match::runMatch(*game, turns, actions, run);
  // The mode is read back from the game, because --mode may not have been given.
  const rules::GameMode& mode = content->rules().getMpModes().getById(*game->options().gameMode);
  const Json report = match::matchReport(
      *game, {setup.map().fileName, setup.map().title, content->strings().get(mode.label), options.seed},
      result, warnings.count());
  if (options.json) {
    std::cout << report.dump() << "\n";
  } else {
    printText(report);
  }
  return kExitOk;
}

}  // namespace

// The callback keeps a reference to the registry's global options, so these must outlive the
// parsing and running of the verb. The match options are kept alive by the shared pointer it
// copies.
void registerMatchVerbs(VerbRegistry& verbs) {
  auto options = std::make_shared<MatchOptions>();
  const GlobalOptions& global = verbs.global();
  CLI::App* match = verbs.add("match", "Run one match without a window", [&global, options] {
    // Whatever stops the match from being set up is the input's fault: a
    // lobby, map, scenario or actions file that cannot be played.
    try {
      return runMatchVerb(global, *options);
    } catch (const std::exception& e) {
      return failWithInput(options->json, e.what());
    }
  });
  match->add_option("--map", options->map, "A map of the map list (file name or title), or a map file");
  match->add_option("--mode", options->mode, "The game mode id");
  match->add_option("--player", options->players, "KIND[:COUNTRY[:COLOR[:START[:TEAM]]]], once per slot");
  match->add_option("--opts", options->opts, "The lobby options as a JSON file");
  match->add_option("--seed", options->seed, "The game id the generators are seeded from");
  match->add_option("--max-ticks", options->maxTicks, "Stop after this many ticks")
      ->check(CLI::PositiveNumber);
  match->add_option("--scenario", options->scenario,
                    "A JSON file of credits and objects placed at the start");
  match->add_option("--actions", options->actions, "A JSON file of timed actions");
  match->add_option("--hash-every", options->hashEvery, "Record the sync hash every K ticks")
      ->check(CLI::NonNegativeNumber);
  match->add_option("--dump-at", options->dumpAt, "Write the state at these ticks (T,T,...)");
  match->add_option("--dump-dir", options->dumpDir, "Where the state dumps go");
  match->add_flag("--json", options->json, "Print one JSON object");
}

}  // namespace veldrun::cli
