/*
 * Turns the program's arguments into one verb's run and an exit code. The global options are bound
 * to a local struct that parsing fills in, the verbs register themselves on the same parser, and
 * the chosen one runs only after the log threshold is set.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/verbs/verbs.h"
#include "common/log.h"
#include "common/version.h"

namespace veldrun::cli {

int failWith(std::string_view message) {
  std::cerr << "veldrun: " << message << "\n";
  return kExitFailure;
}

int failWithInput(bool json, std::string_view message) {
  if (json) {
    std::cout << nlohmann::json{{"error", std::string(message)}}.dump() << "\n";
  } else {
    std::cerr << "veldrun: " << message << "\n";
  }
  return kExitUsage;
}

int runCommandLine(int argc, char** argv) {
  CLI::App app{"Veldrun: a real-time-strategy engine for your own Red Alert 2 and Yuri's Revenge data.",
               "veldrun"};
  app.set_version_flag("--version", std::string(kApplicationVersion));
  GlobalOptions global;
  app.add_option("--data-dir", global.dataDir, "Application-data folder (default: $XDG_DATA_HOME/veldrun)");
  app.add_option("--log-level", global.logLevel,
                 "Least level logged: debug, info, warn (the default) or error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
  app.add_option("--content", global.content,
                 "Content to play: builtin:ra2, builtin:yr, builtin:mental-omega or mod:ID (remembered)");
  app.add_option("--mod", global.mod, "Mod to play, the same as --content mod:ID");
  app.require_subcommand(0, 1);
  // Lets a global option stand after the verb as well as before it.
  app.fallthrough();

  // Verbs must be registered before parse(), which would otherwise reject their names as unknown
  // arguments.
  VerbRegistry verbs(app, global);
  registerAllVerbs(verbs);

  // Help and version requests are subclasses of ParseError, so they must be caught first, or
  // asking for help would end as a usage error.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "veldrun: " << e.what() << "\n\n" << app.help();
    return kExitUsage;
  }

  if (auto level = parseLogLevel(global.logLevel)) Logger::instance().setThreshold(*level);
  return verbs.run();
}

}  // namespace veldrun::cli
