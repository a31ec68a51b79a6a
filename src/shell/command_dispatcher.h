// The shell's commands, called by name with one JSON object of named
// arguments: `import_game_directory`, `import_mod_source` and
// `delete_mod_import`. A command answers a JSON value or fails with one plain
// English text; any other name is not handled.
#pragma once

#include <future>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/worker_pool.h"
#include "shell/app_data.h"
#include "shell/import_progress.h"

namespace veldrun::shell {

inline constexpr const char* kImportGameDirectoryCommand = "import_game_directory";
inline constexpr const char* kImportModSourceCommand = "import_mod_source";
inline constexpr const char* kDeleteModImportCommand = "delete_mod_import";

struct CommandResult {
  bool ok = false;
  nlohmann::ordered_json value;  // the answer when ok (null for "nothing"), members in order
  std::string error;             // the failure text otherwise

  static CommandResult success(nlohmann::ordered_json value) { return {true, std::move(value), {}}; }
  static CommandResult failure(std::string text) { return {false, nullptr, std::move(text)}; }
};

class CommandDispatcher {
 public:
  CommandDispatcher(AppData appData, WorkerPool& pool) : appData_(std::move(appData)), pool_(pool) {}

  // Starts the command; nullopt when `name` is not one of the three.
  // `import_game_directory` and `delete_mod_import` run to completion on the
  // calling thread (the future is ready on return); `import_mod_source` runs
  // on the worker pool and fails with "Desktop mod import task failed: " when
  // the worker itself fails. `progress` is called on the running thread.
  std::optional<std::future<CommandResult>> submit(std::string_view name, const nlohmann::json& arguments,
                                                   ProgressListener progress = {}) const;

  // submit() and wait for the answer.
  std::optional<CommandResult> invoke(std::string_view name, const nlohmann::json& arguments,
                                      ProgressListener progress = {}) const;

 private:
  AppData appData_;
  WorkerPool& pool_;
};

}  // namespace veldrun::shell
