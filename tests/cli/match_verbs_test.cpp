// `veldrun match` and `veldrun state diff` as scripts use them: 900 ticks
// with a hash per tick on every demo map and on the real maps of the corpus,
// every demo map with its full player count, state dumps that the diff
// compares, and bad input answered with exit code 2 and an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "demo/maps/map_designs.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace veldrun {
namespace {

using nlohmann::json;

struct VerbRun {
  int exitCode;
  json output;
};

// The verb with --json; warnings go to stderr, the object to stdout.
VerbRun veldrun(const testing::TempDir& data, const std::string& arguments) {
  // Warnings are thrown away because any text beside the object would break the parse. The data
  // folder lies inside the test's temporary folder, so runs within one test share it while
  // separate tests do not.
  const testing::ProcessResult result = testing::runCommand("(" + std::string(VELDRUN_EXECUTABLE) + " --data-dir '" +
                                                            (data / "data").string() + "' " + arguments +
                                                            " --json 2>/dev/null)");
  json output;
  try {
    output = json::parse(result.output);
  } catch (const json::exception&) {
    // Output that is not JSON fails the test but does not stop it: the caller still gets the exit
    // code, together with a null output.
    ADD_FAILURE() << arguments << ":\n" << result.output;
  }
  return {result.exitCode, output};
}

// Needs the flags in kTwoHumans, since the counts below follow from them. A failed ASSERT leaves
// only this function, so the calling test carries on with its next statement.
void expectNineHundredHashedTicks(const VerbRun& run, const std::string& map) {
  ASSERT_EQ(run.exitCode, 0) << map << ": " << run.output.dump();
  EXPECT_EQ(run.output["ticksRun"], 900) << map;
  EXPECT_EQ(run.output["status"], "running") << map;
  EXPECT_EQ(run.output["outcome"], "timeout") << map;
  // One more than the ticks run: 900 ticks have 901 states, counting the one before the first
  // tick.
  ASSERT_EQ(run.output["hashes"].size(), 901u) << map;
  // The separately reported final hash must belong to the last state in the list, not to an
  // earlier one.
  EXPECT_EQ(run.output["hashes"].back()["hash"], run.output["finalHash"]) << map;
  for (const json& player : run.output["players"]) EXPECT_FALSE(player["defeated"].get<bool>()) << map;
}

// The limit of 900 is what ends the match as a timeout, and a hash at every tick is what fills the
// list of 901. Changing either number means changing expectNineHundredHashedTicks too.
constexpr const char* kTwoHumans = "--player human --player human --max-ticks 900 --hash-every 1";

TEST(MatchVerb, NineHundredTicksOnEveryDemoMap) {
  testing::TempDir data;
  for (const demo::MapDesign& design : demo::demoMapDesigns()) {
    const VerbRun run = veldrun(data, "match --map " + design.fileName + " " + kTwoHumans);
    expectNineHundredHashedTicks(run, design.fileName);
    EXPECT_EQ(run.output["map"], design.fileName);
    EXPECT_EQ(run.output["warnings"], 0) << design.fileName;
  }
}

TEST(MatchVerb, NineHundredTicksOnTheCorpusMaps) {
  // Has to come before the loop because it brings the corpus path into scope.
  VELDRUN_REQUIRE_CORPUS(corpus);
  testing::TempDir data;
  for (const char* map : {"blitz_spark.map", "2_lake_blitzen.map", "8_cliffs_of_mongolia.map"}) {
    const VerbRun run = veldrun(data, "match --map '" + (corpus / map).string() + "' " + kTwoHumans);
    expectNineHundredHashedTicks(run, map);
    // Their terrain and objects are foreign to the demo rules: warned about, never fatal.
    EXPECT_GT(run.output["warnings"].get<int>(), 0) << map;
  }
}

TEST(MatchVerb, EveryDemoMapStartsForItsFullPlayerCount) {
  testing::TempDir data;
  for (const demo::MapDesign& design : demo::demoMapDesigns()) {
    std::string players;
    // One player for each start of the design, so no start position can stay free.
    for (size_t i = 0; i < design.starts.size(); ++i) players += " --player normal";
    const VerbRun run = veldrun(data, "match --map " + design.fileName + players + " --max-ticks 1");
    ASSERT_EQ(run.exitCode, 0) << design.fileName << ": " << run.output.dump();
    ASSERT_EQ(run.output["players"].size(), design.starts.size());
    // A set drops duplicates, so two players on one start make it too small: starts 0, 1, 1 and 3
    // leave three entries where four are expected.
    std::set<int> starts;
    for (const json& player : run.output["players"]) {
      starts.insert(player["start"].get<int>());
      const json& objects = player["objects"];
      // Each player must begin with at least two vehicles and one infantry unit.
      EXPECT_GT(objects["vehicles"].get<int>(), 1) << design.fileName << " start " << player["start"];
      EXPECT_GT(objects["infantry"].get<int>(), 0) << design.fileName << " start " << player["start"];
    }
    EXPECT_EQ(starts.size(), design.starts.size()) << design.fileName;
  }
}

TEST(MatchVerb, StateDumpsAndTheirDiffNameTheFirstDifference) {
  testing::TempDir data;
  // The resignation at tick 3 falls between the two dumps, at 0 and 5, so only the later dump can
  // show it. The temporary stream closes at the end of the statement, so the file is complete
  // before veldrun reads it.
  std::ofstream(data / "actions.json") << R"([{"tick": 3, "player": 1, "action": "ResignGame"},
      {"tick": 4, "player": 0, "type": 9, "hex": "ff"}])";
  // Ends with an open --dump-dir, so each run must append its own folder. The two matches
  // otherwise differ only in the actions file, which makes the resignation the one expected cause
  // of a difference.
  const std::string base = "match --player human --player human --max-ticks 10 --dump-at 0,5 --dump-dir ";
  const VerbRun quiet = veldrun(data, base + "'" + (data / "quiet").string() + "'");
  const VerbRun resigned = veldrun(data, base + "'" + (data / "resigned").string() + "' --actions '" +
                                         (data / "actions.json").string() + "'");
  ASSERT_EQ(quiet.exitCode, 0) << quiet.output.dump();
  ASSERT_EQ(resigned.exitCode, 0) << resigned.output.dump();
  EXPECT_EQ(resigned.output["actionsApplied"], 1);
  EXPECT_EQ(resigned.output["actionsRejected"], 1);  // the raw bytes are no order
  // Compares the dumps of the same tick, with the undisturbed match always on the left.
  auto diff = [&](const std::string& tick) {
    return veldrun(data, "state diff '" + (data / "quiet" / ("state-" + tick + ".json")).string() + "' '" +
                             (data / "resigned" / ("state-" + tick + ".json")).string() + "'");
  };
  const VerbRun before = diff("0");
  EXPECT_EQ(before.exitCode, 0);
  EXPECT_EQ(before.output["identical"], true);
  const VerbRun after = diff("5");
  // Here 1 means that the states differ, not that the verb failed; unreadable input gives 2, as
  // the last test checks.
  EXPECT_EQ(after.exitCode, 1);
  EXPECT_EQ(after.output["identical"], false);
  // The path picks the array element by its index field, so it names player 1, the one who
  // resigned.
  EXPECT_EQ(after.output["first"]["path"], "players[index=1].resigned");
  // Reads the dump directly as well, so the resignation is confirmed without relying on the diff
  // verb.
  std::ifstream dump(data / "resigned" / "state-5.json");
  const json state = json::parse(dump);
  EXPECT_EQ(state["tick"], 5);
  EXPECT_TRUE(state["players"][1]["resigned"].get<bool>());
  EXPECT_TRUE(state["objects"][0].contains("health"));
}

TEST(MatchVerb, BadInputIsAnErrorWithExitCodeTwo) {
  testing::TempDir data;
  std::ofstream(data / "broken.json") << "[{";
  // Each pair holds the arguments and a part of the error they must produce. The file nothing.json
  // is never written, while broken.json exists but its array is not closed, so the two cases tell
  // a read error from a parse error.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"match --map nosuch.map", "No map nosuch.map"},
      {"match --player wizard --player human", "the kind is human"},
      {"match --player human:Nowhere --player human", "no multiplayer country Nowhere"},
      {"match --player human:random:random:0 --player human:random:random:0", "taken twice"},
      {"match --actions '" + (data / "broken.json").string() + "'", "is not JSON"},
      {"state diff '" + (data / "nothing.json").string() + "' '" + (data / "broken.json").string() + "'",
       "Cannot read"},
  };
  for (const auto& [arguments, message] : cases) {
    const VerbRun run = veldrun(data, arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments;
    // An object without an error key yields an empty string, which fails the search and prints the
    // whole output.
    EXPECT_NE(run.output.value("error", "").find(message), std::string::npos) << arguments << ": " << run.output.dump();
  }
}

}  // namespace
}  // namespace veldrun
