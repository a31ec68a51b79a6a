// Each verb registers its CLI11 subcommand and the function that runs it.
// The verb with no name (no subcommand) opens the window.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace veldrun::cli {

using VerbAction = std::function<int()>;

class VerbRegistry {
 public:
  VerbRegistry(CLI::App& app, const GlobalOptions& global) : app_(app), global_(global) {}

  const GlobalOptions& global() const { return global_; }
  // The root command, for options of the verb with no name.
  CLI::App& app() { return app_; }
  // Adds a subcommand; `action` runs when it was given.
  CLI::App* add(const std::string& name, const std::string& description, VerbAction action);
  // What runs when no verb was given.
  void setDefault(VerbAction action) { default_ = std::move(action); }

  int run() const;

 private:
  CLI::App& app_;
  const GlobalOptions& global_;
  std::vector<std::pair<CLI::App*, VerbAction>> verbs_;
  VerbAction default_;
};

void registerAllVerbs(VerbRegistry& verbs);

}  // namespace veldrun::cli
