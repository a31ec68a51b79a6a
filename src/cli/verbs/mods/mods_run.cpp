/*
 * Carries out the shared parts of a mods command: a ModsRun takes the data folder's lock and then
 * opens storage, the verb's callback works through it, and the callback's return value becomes the
 * exit code. Results go to stdout while questions and progress go to stderr, so piped JSON is not
 * mixed with them. An exception from the setup or from the verb ends in one handler, which picks
 * the exit code by its type.
 */
#include "cli/verbs/mods/mods_run.h"

#include <unistd.h>

#include <iostream>
#include <mutex>

#include "common/log.h"
#include "engine/data/io_errors.h"
#include "engine/data/vfs/game_path.h"
#include "engine/mods/catalogue/mod_catalogue.h"
#include "engine/mods/mods_errors.h"
#include "engine/storage/engine_storage.h"
#include "shell/app_data.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

ModsRun::ModsRun(const GlobalOptions& global) {
  shell::AppData appData(global.dataDir);
  // Taken before storage is opened and kept in a member, so the lock is held for the whole run.
  lock_.emplace(shell::runStartupHousekeeping(appData));
  dataFolder_ = appData.folder();
  storageRoot_ = openEngineStorage(dataFolder_).getNativeHandle();
}

ModsRun::~ModsRun() = default;

mods::ModsStore& ModsRun::store() {
  // A verb that never calls store() never takes the install lock; later calls return the same
  // object.
  if (!store_) store_ = mods::ModsStore::open(storageRoot_);
  return *store_;
}

std::vector<mods::ModMeta> catalogueEntries(const CatalogueOptions& options) {
  if (options.catalogueFile.empty()) return mods::readModCatalogue(mods::shippedModCatalogue());
  // With an error code, a path that cannot be examined counts as "not a file" instead of throwing
  // a filesystem error, so it too ends as a usage error.
  std::error_code error;
  if (!std::filesystem::is_regular_file(options.catalogueFile, error)) {
    throw ModsUsageError("The catalogue " + quotedName(options.catalogueFile) + " is not a file");
  }
  return mods::readModCatalogue(
      VirtualFile::fromMappedFile(options.catalogueFile, "mods.ini").readAsString());
}

std::unique_ptr<mods::HttpClient> httpClientFor(const CatalogueOptions& options) {
  mods::HttpClientSettings settings;
  if (!options.trustedCertificates.empty()) settings.trustedCertificates = options.trustedCertificates;
  // Zero and negative values become one second.
  settings.stallTimeout = std::chrono::seconds(std::max(1, options.downloadTimeout));
  return mods::makeCurlHttpClient(settings);
}

bool interactive() {
  return ::isatty(STDIN_FILENO) && ::isatty(STDERR_FILENO);
}

bool confirm(const std::string& question, bool assumeYes) {
  if (assumeYes || !interactive()) return assumeYes;
  std::cerr << question << " [y/N] " << std::flush;
  std::string answer;
  // At end of input the answer stays empty, which counts as no.
  std::getline(std::cin, answer);
  return answer == "y" || answer == "Y" || answer == "yes";
}

std::function<void(const std::string&)> progressLines() {
  // Held by shared pointers so that copies of the returned function drop repeats together and use
  // one mutex.
  auto last = std::make_shared<std::string>();
  auto mutex = std::make_shared<std::mutex>();
  return [last, mutex](const std::string& text) {
    std::lock_guard lock(*mutex);
    if (text == *last) return;
    *last = text;
    std::cerr << text << "\n";
  };
}

void printResult(bool json, const Json& value, const std::string& text) {
  if (json) {
    std::cout << value.dump() << "\n";
  } else {
    std::cout << text;
  }
}

namespace {

int reportFailure(const std::exception& error, bool json) {
  bool input = dynamic_cast<const mods::ContentRefusedError*>(&error) ||
               dynamic_cast<const GamePathError*>(&error) ||
               dynamic_cast<const mods::ModMetaError*>(&error) || dynamic_cast<const ModsUsageError*>(&error);
  if (json) {
    std::cout << Json{{"error", error.what()}}.dump() << "\n";
  } else {
    std::cerr << "veldrun: " << error.what() << "\n";
  }
  return input ? kExitUsage : kExitFailure;
}

}  // namespace

int runModsVerb(const GlobalOptions& global, bool json, const std::function<int(ModsRun& run)>& verb) {
  try {
    // Built inside the try block, so a failed lock or storage opening is reported like a failure
    // of the verb.
    ModsRun run(global);
    return verb(run);
  } catch (const std::exception& e) {
    return reportFailure(e, json);
  }
}

}  // namespace veldrun::cli
