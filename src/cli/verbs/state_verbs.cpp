// `veldrun state diff A.json B.json`: the desync report. Compares two state
// dumps and names the first object and field where they differ.
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/verbs/verbs.h"
#include "common/error.h"
#include "engine/game/state/state_diff.h"

namespace veldrun::cli {

namespace {

using Json = nlohmann::ordered_json;

struct DiffOptions {
  std::string a;
  std::string b;
  bool json = false;
};

// Turns both an unreadable file and a parse error into an Error that names the path, so that the
// user can tell which of the two dumps is at fault.
Json readDump(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("Cannot read the state dump " + path);
  try {
    return Json::parse(in);
  } catch (const Json::exception& e) {
    throw Error("The state dump " + path + " is not JSON: " + e.what());
  }
}

int runDiff(const DiffOptions& options) {
  const Json a = readDump(options.a);
  const Json b = readDump(options.b);
  const std::optional<game::StateDifference> difference = game::firstDifference(a, b);
  Json out = {{"identical", !difference}};
  // "first" is added only when there is a difference; equal dumps print just {"identical":true}.
  if (difference) out["first"] = {{"path", difference->path}, {"a", difference->a}, {"b", difference->b}};
  if (options.json) {
    std::cout << out.dump() << "\n";
  } else if (difference) {
    std::cout << "First difference at " << difference->path << ": " << difference->a.dump() << " vs "
              << difference->b.dump() << "\n";
  } else {
    std::cout << "The states are identical\n";
  }
  // A difference counts as a failure even though the report was printed, so a script can test two
  // dumps by the exit code alone.
  return difference ? kExitFailure : kExitOk;
}

}  // namespace

void registerStateVerbs(VerbRegistry& verbs) {
  auto options = std::make_shared<DiffOptions>();
  // The action belongs to "state", not to "diff", and runs runDiff without asking which subcommand
  // was parsed. A second subcommand would need a choice here.
  CLI::App* state = verbs.add("state", "Simulation state tools", [options] {
    try {
      return runDiff(*options);
    } catch (const std::exception& e) {
      return failWithInput(options->json, e.what());
    }
  });
  // Makes a bare `veldrun state` a parse error, so the action doesn't run without its two required
  // paths.
  state->require_subcommand(1);
  CLI::App* diff = state->add_subcommand("diff", "Name the first difference between two state dumps");
  diff->add_option("a", options->a, "The first state dump")->required();
  diff->add_option("b", options->b, "The second state dump")->required();
  diff->add_flag("--json", options->json, "Print one JSON object");
}

}  // namespace veldrun::cli
