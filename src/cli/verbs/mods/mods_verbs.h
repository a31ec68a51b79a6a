// `veldrun mods list|install|install-catalogue|update|remove|select|scan|verify`:
// the mods of the data folder from the command line. Each verb function
// prints its result (or one JSON object with --json) and returns the exit
// code.
#pragma once

#include <string>
#include <vector>

#include "cli/verbs/mods/mods_run.h"

namespace veldrun::cli {

struct ModsVerbOptions {
  CatalogueOptions catalogue;
  std::vector<std::string> paths;
  std::string id;
  std::string name;
  std::string archive;
  bool replace = false;
  bool yes = false;
  bool json = false;
};

int runModsList(const GlobalOptions& global, const ModsVerbOptions& options);
int runModsInstall(const GlobalOptions& global, const ModsVerbOptions& options);
int runModsInstallCatalogue(const GlobalOptions& global, const ModsVerbOptions& options, bool update);
int runModsRemove(const GlobalOptions& global, const ModsVerbOptions& options);
int runModsSelect(const GlobalOptions& global, const ModsVerbOptions& options);
int runModsScan(const GlobalOptions& global, const ModsVerbOptions& options);
int runModsVerify(const GlobalOptions& global, const ModsVerbOptions& options);

// The installed mod as JSON.
Json installedModJson(const mods::ModMeta& meta);

}  // namespace veldrun::cli
