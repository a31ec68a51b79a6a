// `veldrun import-game DIR`, `veldrun import-mod PATH... [--archives]` and
// `veldrun status [--json]`: the shell's commands from the terminal. Each runs
// the start-up housekeeping first, as the window start does.
#include <filesystem>
#include <iostream>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "cli/verbs/import_progress_display.h"
#include "cli/verbs/verbs.h"
#include "common/worker_pool.h"
#include "shell/command_dispatcher.h"
#include "shell/import_status.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::cli {

namespace {

using OrderedJson = nlohmann::ordered_json;

int fail(const std::string& text) {
  std::cerr << text << "\n";
  return kExitFailure;
}

// The overload with an error code doesn't throw. When the path can't be made absolute the result
// is empty and the text goes on as typed. Normalising is purely textual: in /home/u, "mods/../ra2"
// becomes "/home/u/ra2", and symbolic links are not resolved.
std::string absolutePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.lexically_normal().string();
}

// Shared by both import verbs: import-game reads the first path only and never sets `archives`.
struct ImportOptions {
  std::vector<std::string> paths;
  bool archives = false;
  bool json = false;
};

// Housekeeping, then one command with a progress display; prints the answer
// with `print` (or as JSON) or the failure text.
int runShellCommand(const GlobalOptions& global, const char* command, const nlohmann::json& arguments,
                    bool json, const std::function<void(const OrderedJson&)>& print) {
  shell::AppData appData(global.dataDir);
  // Declared outside the try block so that the lock lives until the function returns; the command
  // below therefore runs while it is held.
  std::optional<shell::AppDataLock> lock;
  try {
    lock.emplace(shell::runStartupHousekeeping(appData));
  } catch (const shell::ShellError& e) {
    return fail(e.what());
  }
  shell::CommandDispatcher dispatcher(appData, WorkerPool::shared());
  std::optional<shell::CommandResult> result;
  {
    // The inner scope destroys the display before the answer or the failure text is written, so
    // the two don't overlap. `result` is declared outside because it has to outlive that scope.
    ImportProgressDisplay progress(stderr);
    result = dispatcher.invoke(command, arguments, progress.listener());
  }
  // A failure goes to stderr as plain text even with --json, so a script must check the exit code
  // before it parses stdout.
  if (!result->ok) return fail(result->error);
  if (json) {
    std::cout << result->value.dump() << "\n";
  } else {
    print(result->value);
  }
  return kExitOk;
}

// The answer must hold both keys, because operator[] on a const JSON value neither inserts nor
// checks for a missing one.
void printGameImport(const OrderedJson& value) {
  std::cout << fmt::format("Imported {} game files ({} bytes).\n", value["fileCount"].get<uint64_t>(),
                           value["totalBytes"].get<uint64_t>());
}

void printModImport(const OrderedJson& value) {
  uint64_t bytes = 0;
  // The total is summed here from the single files: sizes of 100 and 250 bytes are reported as
  // 350.
  for (const auto& file : value["files"]) bytes += file["size"].get<uint64_t>();
  std::cout << fmt::format(
      "Imported mod \"{}\" as {}: {} files ({} bytes). It is kept until Veldrun next starts.\n",
      value["sourceName"].get<std::string>(), value["token"].get<std::string>(), value["files"].size(),
      bytes);
  for (const auto& file : value["files"]) {
    std::cout << fmt::format("  {} ({} bytes)\n", file["path"].get<std::string>(),
                             file["size"].get<uint64_t>());
  }
}

// All four keys are present in every case. With no game imported "gameResources" is null, and the
// ordered JSON type prints the keys in the order written here.
OrderedJson statusJson(const std::string& folder, const shell::ImportStatus& status, bool inUse) {
  OrderedJson game = nullptr;
  if (status.gameResources) {
    game = {{"generation", status.gameResources->generation},
            {"fileCount", status.gameResources->fileCount},
            {"totalBytes", status.gameResources->totalBytes}};
  }
  // Starts as an explicit array, so that a status without mods prints [] and not null.
  OrderedJson mods = OrderedJson::array();
  for (const shell::ModImportStatus& mod : status.modImports) {
    mods.push_back({{"token", mod.token}, {"fileCount", mod.fileCount}, {"totalBytes", mod.totalBytes}});
  }
  return {{"appDataFolder", folder},
          {"gameResources", game},
          {"modImports", mods},
          {"inUseByAnotherProcess", inUse}};
}

void printStatus(const std::string& folder, const shell::ImportStatus& status, bool inUse) {
  std::cout << "Application data: " << folder << (inUse ? " (in use by another Veldrun)" : "") << "\n";
  if (status.gameResources) {
    std::cout << fmt::format("Game resources: {} files ({} bytes), {}\n", status.gameResources->fileCount,
                             status.gameResources->totalBytes, status.gameResources->generation);
  } else {
    std::cout << "Game resources: not imported\n";
  }
  std::cout << "Mod imports:" << (status.modImports.empty() ? " none" : "") << "\n";
  for (const shell::ModImportStatus& mod : status.modImports) {
    std::cout << fmt::format("  {}: {} files ({} bytes)\n", mod.token, mod.fileCount, mod.totalBytes);
  }
}

// Housekeeping when the folder is free; while another Veldrun runs, its
// state is only read (its live mod imports are listed).
int runStatus(const GlobalOptions& global, bool json) {
  shell::AppData appData(global.dataDir);
  std::optional<shell::AppDataLock> lock;
  bool inUse = false;
  try {
    // On success the lock is kept until the function returns, so the status below is read while
    // this process still holds the folder.
    lock.emplace(shell::runStartupHousekeeping(appData));
  } catch (const shell::AppDataInUseError&) {
    // Being in use does not end the verb: `lock` stays empty, reading goes on without it, and the
    // flag is passed on to the output.
    inUse = true;
  } catch (const shell::ShellError& e) {
    return fail(e.what());
  }
  try {
    const std::string folder = appData.folder();
    // The status is read completely before anything is printed, so a ShellError thrown here leaves
    // no partial output on stdout.
    shell::ImportStatus status = shell::readImportStatus(appData);
    if (json) {
      std::cout << statusJson(folder, status, inUse).dump() << "\n";
    } else {
      printStatus(folder, status, inUse);
    }
  } catch (const shell::ShellError& e) {
    return fail(e.what());
  }
  return kExitOk;
}

}  // namespace

void registerShellVerbs(VerbRegistry& verbs) {
  // CLI11 writes the parsed values through references into this object after the function has
  // returned. The shared pointer captured by the action keeps it alive until then; a plain local
  // would dangle. `verbs` is captured by reference, so the registry must outlive its actions.
  auto game = std::make_shared<ImportOptions>();
  CLI::App* importGame = verbs.add("import-game", "Import a game installation folder", [game, &verbs] {
    // front() relies on the option below being required with exactly one value; if that were
    // relaxed, `paths` could be empty here.
    nlohmann::json arguments{{"sourcePath", absolutePath(game->paths.front())}};
    return runShellCommand(verbs.global(), shell::kImportGameDirectoryCommand, arguments, game->json,
                           printGameImport);
  });
  importGame->add_option("dir", game->paths, "The Red Alert 2 / Yuri's Revenge folder (or a folder above it)")
      ->required()
      ->expected(1);
  importGame->add_flag("--json", game->json, "Print the answer as JSON");

  auto mod = std::make_shared<ImportOptions>();
  CLI::App* importMod = verbs.add("import-mod", "Import mod folders or ZIP archives", [mod, &verbs] {
    nlohmann::json paths = nlohmann::json::array();
    // Keeps the order of the command line, which matters for archives because later ones override
    // earlier ones.
    for (const std::string& path : mod->paths) paths.push_back(absolutePath(path));
    // In /tmp, `import-mod a.zip b.zip --archives` sends the paths /tmp/a.zip and /tmp/b.zip with
    // the kind "archives"; without the flag the kind is "directory".
    nlohmann::json arguments{{"sourcePaths", paths},
                             {"sourceKind", mod->archives ? "archives" : "directory"}};
    return runShellCommand(verbs.global(), shell::kImportModSourceCommand, arguments, mod->json,
                           printModImport);
  });
  importMod->add_option("paths", mod->paths, "One extracted mod folder, or ZIP archives with --archives")
      ->required();
  importMod->add_flag("--archives", mod->archives,
                      "The paths are ZIP archives (later ones override earlier ones)");
  importMod->add_flag("--json", mod->json, "Print the answer as JSON");

  auto statusJsonFlag = std::make_shared<bool>(false);
  CLI::App* status = verbs.add("status", "Show what is imported", [statusJsonFlag, &verbs] {
    return runStatus(verbs.global(), *statusJsonFlag);
  });
  status->add_flag("--json", *statusJsonFlag, "Print the status as one JSON object");
}

}  // namespace veldrun::cli
