// What every `veldrun mods` verb shares: the run's storage and mods folder
// (start-up housekeeping first, then the mods folder's install lock and its
// recovery), the options of the catalogue and its downloads, questions on
// the terminal, progress lines, and failures turned into exit codes (2 for
// content or input the user can fix, 1 for the rest).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "common/error.h"
#include "engine/mods/catalogue/http_client.h"
#include "engine/mods/catalogue/mod_meta.h"
#include "engine/mods/install/mods_store.h"
#include "shell/app_data_lock.h"

namespace veldrun::cli {

using Json = nlohmann::ordered_json;

// Input the command line refuses (exit 2).
VELDRUN_DEFINE_ERROR(ModsUsageError, Error, "");

struct CatalogueOptions {
  std::string catalogueFile;        // a mods.ini to use instead of the shipped one
  std::string trustedCertificates;  // PEM file: verify servers against it instead of the system's
  int downloadTimeout = 60;         // seconds a download may stall
};

class ModsRun {
 public:
  // Runs the start-up housekeeping (the data folder's lock) and opens storage.
  explicit ModsRun(const GlobalOptions& global);
  ~ModsRun();

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const std::filesystem::path& storageRoot() const { return storageRoot_; }
  // The mods folder with its install lock, opened on first use.
  mods::ModsStore& store();

 private:
  std::filesystem::path dataFolder_;
  std::filesystem::path storageRoot_;
  std::optional<shell::AppDataLock> lock_;
  std::unique_ptr<mods::ModsStore> store_;
};

// The catalogue entries (the shipped catalogue, or the given file).
std::vector<mods::ModMeta> catalogueEntries(const CatalogueOptions& options);
std::unique_ptr<mods::HttpClient> httpClientFor(const CatalogueOptions& options);

// Asks on the terminal; without one (or with `assumeYes`) answers
// `assumeYes` without asking.
bool confirm(const std::string& question, bool assumeYes);
bool interactive();

// Prints progress texts on stderr, one line each, dropping repeats.
std::function<void(const std::string&)> progressLines();

// Prints the value (with --json) or the text.
void printResult(bool json, const Json& value, const std::string& text);

// Runs one verb on a fresh ModsRun; a failure is printed as text or as
// {"error": ...}, and its kind becomes the exit code.
int runModsVerb(const GlobalOptions& global, bool json, const std::function<int(ModsRun& run)>& verb);

}  // namespace veldrun::cli
