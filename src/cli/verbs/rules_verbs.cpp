// `veldrun rules [--ini-dir DIR] [--profile ID] [--mode ID] dump [SECTION] [--json]`
// and `veldrun rules ... explain SECTION KEY [--json]`: the effective rules
// records of the content the program plays (the demo content when nothing
// is imported), or of a folder of loose INI files for modders, and where
// each value came from.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "cli/verbs/verbs.h"
#include "common/error.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "engine/app/startup/content_start.h"
#include "engine/data/vfs/engine.h"
#include "engine/data/vfs/game_res_mount.h"
#include "engine/rules/content/engine_content_source.h"
#include "engine/rules/content/rules_content.h"
#include "engine/rules/content/rules_explain.h"
#include "engine/rules/rules.h"
#include "engine/storage/real_file_system_dir.h"
#include "shell/app_data.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

// Filled while the command line is parsed and read when the callback runs; dump and explain share
// the section and json fields.
struct RulesOptions {
  std::string iniDir;
  std::string profile;
  // Negative means that no mode is merged. Zero is looked up like any other id.
  int64_t mode = -1;
  std::string section;
  std::string key;
  std::string as;
  bool json = false;
  // The dump subcommand itself, asked after parsing whether it was the one given.
  CLI::App* dump = nullptr;
};

// The content started as every start does (or a loose folder mounted), and
// the rules combined from it.
class RulesSession {
 public:
  // Either branch leaves `engine` pointing at an engine owned by a member, and the steps after
  // them are the same for both. The loose-folder branch sets neither appData_ nor lock_, so it
  // works without the data folder's housekeeping and lock.
  RulesSession(const GlobalOptions& global, const RulesOptions& options) {
    Engine* engine = nullptr;
    if (options.iniDir.empty()) {
      app::ContentRequest request{global.content, global.mod};
      // Replaces the whole request, the mod included: with --profile yr the content is
      // "builtin:yr" and global.mod is ignored.
      if (!options.profile.empty()) request = {"builtin:" + options.profile, std::nullopt};
      appData_.emplace(global.dataDir);
      // The lock comes before the content start and stays in a member until the session ends.
      lock_.emplace(shell::runStartupHousekeeping(*appData_));
      started_ = app::ContentStart::run(*appData_, WorkerPool::shared(),
                                        {.content = request, .ui = nullptr, .session = nullptr});
      engine = &started_->engine();
    } else {
      loose_ = std::make_unique<Engine>();
      engine = loose_.get();
      engine->initRfs(std::make_shared<RealFileSystemDir>(std::filesystem::path(options.iniDir)));
      std::vector<std::string> paths;
      // The folder has to be mounted before this, because the profile is detected from its file
      // names; initVfs in turn needs that profile. An explicit --profile skips the detection.
      for (const RfsEntry& entry : engine->rfs()->listRfsFileEntries()) paths.push_back(entry.path);
      engine->initVfs(options.profile.empty() ? detectGameProfile(paths) : gameProfile(options.profile));
      engine->vfs().loadStandaloneFiles();
      mountEngineResources(engine->vfs());
    }
    // Built on an engine that started_ or loose_ owns, so that owner has to stay alive as long as
    // the source.
    source_ = std::make_unique<rules::EngineContentSource>(*engine);
    combined_ = rules::prepareRulesIni(*source_);
    if (options.mode >= 0) {
      rules::GameModes modes = rules::readGameModes(*source_);
      rules::MatchRulesSetup setup;
      // Only the mode's own rules file goes into the setup; the other fields keep their defaults.
      setup.modeRulesFile = modes.getById(options.mode).rulesOverride;
      // Replaces the base combination, so dumped records and key explanations both include the
      // mode's file.
      combined_ = rules::combineMatchRules(combined_, *source_, setup);
    }
    // Rules gets a clone, which leaves combined_ available to explainKey.
    rules_ = std::make_unique<rules::Rules>(combined_.ini.clone());
  }

  rules::Rules& rules() { return *rules_; }
  rules::ContentSource& source() { return *source_; }
  const rules::CombinedIni& combined() const { return combined_; }
  const GameProfile& profile() const { return source_->profile(); }

 private:
  // Destruction runs from the bottom up: rules and source go first, then the engine's owner, and
  // the lock after that. Moving source_ above started_ or loose_ would destroy the engine while
  // the source still exists.
  std::optional<shell::AppData> appData_;
  std::optional<shell::AppDataLock> lock_;
  std::unique_ptr<app::ContentStart> started_;
  std::unique_ptr<Engine> loose_;
  std::unique_ptr<rules::EngineContentSource> source_;
  rules::CombinedIni combined_;
  std::unique_ptr<rules::Rules> rules_;
};

// The type registries are given as lists of names only, while sides and countries are written out
// as full records.
nlohmann::json registriesJson(rules::Rules& r) {
  const std::pair<const char*, const rules::TypeRegistry*> registries[] = {
      {"BuildingTypes", &r.buildingTypes}, {"InfantryTypes", &r.infantryTypes},
      {"VehicleTypes", &r.vehicleTypes},   {"AircraftTypes", &r.aircraftTypes},
      {"TerrainTypes", &r.terrainTypes},   {"SmudgeTypes", &r.smudgeTypes},
      {"Animations", &r.animationTypes},   {"VoxelAnims", &r.voxelAnimTypes},
      {"OverlayTypes", &r.overlayTypes},   {"Warheads", &r.warheadTypes},
      {"Tiberiums", &r.tiberiumTypes},     {"SuperWeaponTypes", &r.superWeaponTypes},
      {"WeaponTypes", &r.weaponTypes},
  };
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, registry] : registries) out[name] = registry->names();
  nlohmann::json sides = nlohmann::json::array();
  for (const rules::SideRules& side : r.sideRegistry.sides()) sides.push_back(side.toJson());
  nlohmann::json countries = nlohmann::json::array();
  for (const auto& [name, country] : r.countryRules) countries.push_back(country->toJson());
  return {{"registries", out}, {"sides", sides}, {"countries", countries}};
}

// The global record a section name stands for, if any.
std::optional<nlohmann::json> globalRecordJson(rules::Rules& r, std::string_view section) {
  // The entries are plain function pointers, so only the record that matches is converted to JSON.
  // Names are compared without case: "general" finds General.
  const std::pair<std::string_view, nlohmann::json (*)(rules::Rules&)> globals[] = {
      {"General", [](rules::Rules& x) { return rules::generalJson(x.general); }},
      {"AudioVisual", [](rules::Rules& x) { return rules::audioVisualJson(x.audioVisual); }},
      {"CombatDamage", [](rules::Rules& x) { return rules::combatDamageJson(x.combatDamage); }},
      {"Radiation", [](rules::Rules& x) { return rules::radiationJson(x.radiation); }},
      {"AI", [](rules::Rules& x) { return rules::aiJson(x.ai); }},
      {"CrateRules", [](rules::Rules& x) { return rules::crateJson(x.crateRules); }},
      {"ElevationModel", [](rules::Rules& x) { return rules::elevationJson(x.elevationModel); }},
      {"MultiplayerDialogSettings",
       [](rules::Rules& x) { return rules::dialogSettingsJson(x.mpDialogSettings); }},
  };
  for (const auto& [name, toJson] : globals) {
    if (text::equalsIgnoreCase(name, section)) return toJson(r);
  }
  return std::nullopt;
}

// The record of one section: an object, a weapon, a warhead, a projectile,
// a superweapon, a country or a global record (or the kind asked for).
nlohmann::json recordJson(rules::Rules& r, std::string_view section, std::string_view as) {
  // Without a kind the first match wins, in this order: object, weapon, warhead, projectile,
  // superweapon, country, global record. A name that is both an object and a weapon therefore
  // gives the object, and --as weapon reaches the other one.
  auto record = [&](std::string_view kind, nlohmann::json fields) {
    return nlohmann::json{{"section", std::string(section)}, {"kind", kind}, {"record", std::move(fields)}};
  };
  if (as.empty() || as == "object") {
    // The order matters for a name registered under several types: Building is tried first and
    // VoxelAnim last. With --as object and no match, control falls through to the error at the
    // end.
    for (rules::ObjectType type :
         {rules::ObjectType::Building, rules::ObjectType::Infantry, rules::ObjectType::Vehicle,
          rules::ObjectType::Aircraft, rules::ObjectType::Terrain, rules::ObjectType::Overlay,
          rules::ObjectType::Smudge, rules::ObjectType::VoxelAnim}) {
      if (r.hasObject(section, type))
        return record(rules::enumName(type), r.getObject(section, type).toJson());
    }
  }
  // The registry is consulted only when the kind is being guessed. With --as weapon the section
  // goes straight to getWeapon, registered or not.
  if ((as.empty() && r.weaponTypes.contains(section)) || as == "weapon") {
    return record("Weapon", r.getWeapon(section).toJson());
  }
  if ((as.empty() && r.warheadTypes.contains(section)) || as == "warhead") {
    return record("Warhead", r.getWarhead(section).toJson());
  }
  if (as == "projectile") return record("Projectile", r.getProjectile(section).toJson());
  if (as.empty()) {
    // Projectiles are recognised through the weapons that use them: if some weapon's projectile is
    // P, then P is dumped as one. Registered weapons with no section of their own are skipped.
    for (const std::string& weapon : r.weaponTypes.names()) {
      if (!r.getIni().getSection(weapon)) continue;
      if (text::equalsIgnoreCase(r.getWeapon(weapon).projectile, section)) {
        return record("Projectile", r.getProjectile(section).toJson());
      }
    }
    if (r.superWeaponRules.contains(section))
      return record("SuperWeapon", r.getSuperWeapon(section).toJson());
    if (r.countryRules.contains(section)) return record("Country", r.getCountry(section).toJson());
    if (std::optional<nlohmann::json> global = globalRecordJson(r, section)) return record("Global", *global);
  }
  throw Error("No rules record for [" + std::string(section) +
              "]; name its kind with --as object|weapon|warhead|projectile");
}

// "key: value" per field; nested values as compact JSON.
void printReadable(const nlohmann::json& value, const std::string& prefix = {}) {
  // Nested objects are flattened into dotted keys: {"a": {"b": 1}} prints "a.b: 1". Arrays and
  // empty objects are printed whole on one line, since recursing into an empty object would print
  // nothing and lose the key. Strings appear without quotes.
  for (const auto& [key, item] : value.items()) {
    if (item.is_object() && !item.empty()) {
      printReadable(item, prefix + key + ".");
    } else {
      std::cout << prefix << key << ": " << (item.is_string() ? item.get<std::string>() : item.dump())
                << "\n";
    }
  }
}

void printExplanation(const rules::KeyExplanation& explanation) {
  auto where = [](const rules::KeyAssignment& a) {
    std::string text = a.file + (a.line > 0 ? ":" + std::to_string(a.line) : "");
    for (auto it = a.includeChain.rbegin(); it != a.includeChain.rend(); ++it) {
      if (*it != a.file) text += " (included from " + *it + ")";
    }
    return text + "  = " + a.value;
  };
  std::cout << "[" << explanation.section << "] " << explanation.key << " = "
            << explanation.effectiveValue.value_or("(not set)") << "\n";
  if (explanation.winner) std::cout << "  won:      " << where(*explanation.winner) << "\n";
  for (const rules::KeyAssignment& a : explanation.shadowed) std::cout << "  shadowed: " << where(a) << "\n";
  for (const rules::RemovedAssignment& r : explanation.removed) {
    std::cout << "  removed:  " << where(r.assignment) << " (by " << r.removedBy << ")\n";
  }
}

// Covers the session's setup as well as the output, so content that fails to start and an unknown
// section both end in failWith.
int runGuarded(const std::function<int()>& action) {
  try {
    return action();
  } catch (const std::exception& e) {
    return failWith(e.what());
  }
}

}  // namespace

void registerRulesVerbs(VerbRegistry& verbs) {
  auto options = std::make_shared<RulesOptions>();
  const GlobalOptions& global = verbs.global();
  CLI::App* rulesVerb = verbs.add("rules", "Dump or explain the rules database", [&global, options] {
    return runGuarded([&]() -> int {
      RulesSession session(global, *options);
      // Exactly one subcommand is required, so when it is not dump it is explain.
      if (options->dump->parsed()) {
        nlohmann::json out = options->section.empty()
                                 ? registriesJson(session.rules())
                                 : recordJson(session.rules(), options->section, options->as);
        if (options->json) {
          std::cout << out.dump() << "\n";
        } else {
          printReadable(out);
        }
        return kExitOk;
      }
      rules::KeyExplanation explanation =
          rules::explainKey(session.source(), session.combined(), options->section, options->key);
      if (options->json) {
        std::cout << explanation.toJson().dump() << "\n";
      } else {
        printExplanation(explanation);
      }
      // The explanation is printed either way; the exit code is a failure only when no assignment
      // won and there is no effective value.
      return explanation.winner || explanation.effectiveValue ? kExitOk : kExitFailure;
    });
  });
  // Lets a subcommand hand options it does not know to its parent, so --mode may also follow "dump
  // SECTION". Subcommands inherit this setting when they are created, so it must come before the
  // add_subcommand calls.
  rulesVerb->fallthrough();
  rulesVerb->require_subcommand(1, 1);
  rulesVerb->add_option("--ini-dir", options->iniDir, "Read the loose INI files of this folder instead");
  rulesVerb->add_option("--profile", options->profile,
                        "Content profile: ra2, yr or mental-omega (default: detected)");
  rulesVerb->add_option("--mode", options->mode, "Merge the rules file of this game mode id");
  CLI::App* dump = rulesVerb->add_subcommand("dump", "Print a record with every field, or all registries");
  dump->add_option("section", options->section, "The object, weapon, warhead or projectile section");
  // Unknown kinds are refused while parsing, so recordJson needs to handle just these four and the
  // empty string. The words must match its comparisons.
  dump->add_option("--as", options->as, "The kind of record: object, weapon, warhead or projectile")
      ->check(CLI::IsMember({"object", "weapon", "warhead", "projectile"}));
  dump->add_flag("--json", options->json, "Print one JSON object");
  // Must be set before the callback runs, as the callback dereferences it without a check.
  options->dump = dump;
  CLI::App* explain =
      rulesVerb->add_subcommand("explain", "Show which file and line set a key, and what it shadowed");
  explain->add_option("section", options->section, "The section")->required();
  explain->add_option("key", options->key, "The key")->required();
  explain->add_flag("--json", options->json, "Print one JSON object");
}

}  // namespace veldrun::cli
