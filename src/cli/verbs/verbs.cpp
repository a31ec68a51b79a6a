/*
 * Keeps each subcommand beside its action and, once the command line has been parsed, runs the
 * action of the first one that was given, else the default action, else prints the help and
 * reports success.
 */
#include "cli/verbs/verbs.h"

#include <iostream>

#include "cli/verbs/verb_list.h"

namespace veldrun::cli {

CLI::App* VerbRegistry::add(const std::string& name, const std::string& description, VerbAction action) {
  CLI::App* sub = app_.add_subcommand(name, description);
  verbs_.emplace_back(sub, std::move(action));
  return sub;
}

int VerbRegistry::run() const {
  for (const auto& [sub, action] : verbs_) {
    if (sub->parsed()) return action();
  }
  if (default_) return default_();
  std::cout << app_.help();
  return kExitOk;
}

void registerAllVerbs(VerbRegistry& verbs) {
  for (const auto& registerVerb : kVerbRegistrations) registerVerb(verbs);
}

}  // namespace veldrun::cli
