// `veldrun prefs [list|get KEY|set KEY VALUE|unset KEY] [--json]`: the user's
// preferences (content choice, options) from the terminal. Each change is
// written to the preferences file at once.
#include <iostream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/verbs/verbs.h"
#include "engine/app/prefs/local_prefs.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

// One instance serves all four verbs. A command runs just one of them, so get, set and unset can
// fill the same key field.
struct PrefsArguments {
  std::string key;
  std::string value;
  bool json = false;
};

// Runs `action` on the preferences under the data folder's lock.
int withPrefs(const GlobalOptions& global, const std::function<int(app::LocalPrefs&)>& action) {
  const shell::AppData appData(global.dataDir);
  try {
    // Declared before the preferences, so it is released after them: the file is opened, used and
    // closed under the lock.
    const shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
    app::LocalPrefs prefs(std::filesystem::path(appData.folder()) / app::kPreferencesFile);
    return action(prefs);
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

int list(app::LocalPrefs& prefs, bool json) {
  // The ordered type keeps the order in which keys() returns the names, for the text output as
  // well. Without the explicit object, an empty set of preferences would print as null.
  nlohmann::ordered_json all = nlohmann::ordered_json::object();
  for (const std::string& key : prefs.keys()) all[key] = *prefs.get(key);
  if (json) {
    std::cout << all.dump() << "\n";
  } else {
    for (const auto& [key, value] : all.items()) std::cout << key << "=" << value.get<std::string>() << "\n";
  }
  return kExitOk;
}

// A key that is not set gives the failure code without an error message: text mode prints nothing,
// while JSON mode prints the key with a null value. Scripts can thus tell an unset key from an
// empty value.
int get(app::LocalPrefs& prefs, const PrefsArguments& args) {
  const std::optional<std::string> value = prefs.get(args.key);
  if (args.json) {
    std::cout << nlohmann::json{{"key", args.key}, {"value", value ? nlohmann::json(*value) : nullptr}}.dump()
              << "\n";
  } else if (value) {
    std::cout << *value << "\n";
  }
  return value ? kExitOk : kExitFailure;
}

// Turns the success flag of set or remove into output and exit code. On failure with --json, the
// object with "stored": false is printed first and failWith still runs.
int stored(bool ok, const PrefsArguments& args) {
  if (args.json) std::cout << nlohmann::json{{"key", args.key}, {"stored", ok}}.dump() << "\n";
  return ok ? kExitOk : failWith(fmt::format("the preference \"{}\" could not be stored", args.key));
}

}  // namespace

void registerPrefsVerbs(VerbRegistry& verbs) {
  auto args = std::make_shared<PrefsArguments>();
  auto chosen = std::make_shared<std::vector<std::pair<CLI::App*, std::function<int(app::LocalPrefs&)>>>>();
  // The registry is captured by reference and must outlive the callback. Its global options are
  // read only when the verb runs, after parsing.
  CLI::App* prefs = verbs.add("prefs", "Your preferences: list, get, set or unset one", [chosen, &verbs] {
    for (const auto& [sub, action] : *chosen) {
      if (sub->parsed()) return withPrefs(verbs.global(), action);
    }
    return kExitUsage;
  });
  prefs->require_subcommand(1);
  // Declared once on the group, so the four verbs share a single flag.
  prefs->add_flag("--json", args->json, "Print the answer as one JSON object");

  chosen->emplace_back(prefs->add_subcommand("list", "Every preference and its value"),
                       [args](app::LocalPrefs& p) { return list(p, args->json); });
  CLI::App* getVerb = prefs->add_subcommand("get", "One preference's value (exit 1 when it is not set)");
  getVerb->add_option("key", args->key, "The preference")->required();
  chosen->emplace_back(getVerb, [args](app::LocalPrefs& p) { return get(p, *args); });
  CLI::App* setVerb = prefs->add_subcommand("set", "Store a preference");
  setVerb->add_option("key", args->key, "The preference")->required();
  setVerb->add_option("value", args->value, "Its value")->required();
  chosen->emplace_back(setVerb,
                       [args](app::LocalPrefs& p) { return stored(p.set(args->key, args->value), *args); });
  CLI::App* unsetVerb = prefs->add_subcommand("unset", "Forget a preference");
  unsetVerb->add_option("key", args->key, "The preference")->required();
  chosen->emplace_back(unsetVerb, [args](app::LocalPrefs& p) { return stored(p.remove(args->key), *args); });
}

}  // namespace veldrun::cli
