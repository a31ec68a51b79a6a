/*
 * Matches a command name, checks its JSON arguments and runs it, handing back a future of a
 * CommandResult. Game import and mod deletion run on the caller's thread through runHere, while a
 * mod import has its arguments read first and then goes to the worker pool. On both routes a
 * ShellError becomes a failed result carrying its text. invoke is submit followed by a blocking
 * get.
 */
#include "shell/command_dispatcher.h"

#include "shell/game_import/game_import.h"
#include "shell/mod_import/mod_import.h"
#include "shell/shell_error.h"

namespace veldrun::shell {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Argument readers: a missing or mistyped argument fails the command.
std::string textArgument(const Json& arguments, const char* command, const char* name) {
  // When `arguments` is not an object, the check below refuses it with the same text as an absent
  // name.
  auto found = arguments.is_object() ? arguments.find(name) : arguments.end();
  if (!arguments.is_object() || found == arguments.end() || !found->is_string()) {
    throw ShellError(std::string("Invalid arguments for ") + command + ": " + name + " must be text");
  }
  return found->get<std::string>();
}

std::vector<std::string> textListArgument(const Json& arguments, const char* command, const char* name) {
  auto found = arguments.is_object() ? arguments.find(name) : arguments.end();
  bool valid = arguments.is_object() && found != arguments.end() && found->is_array();
  std::vector<std::string> values;
  // The first item that is not text ends the loop and fails the whole list, while an empty list
  // passes.
  for (size_t i = 0; valid && i < found->size(); ++i) {
    valid = (*found)[i].is_string();
    if (valid) values.push_back((*found)[i].get<std::string>());
  }
  if (!valid)
    throw ShellError(std::string("Invalid arguments for ") + command + ": " + name +
                     " must be a list of text");
  return values;
}

OrderedJson modImportJson(const ModImportResult& result) {
  OrderedJson files = OrderedJson::array();
  for (const ModImportFile& file : result.files)
    files.push_back(OrderedJson{{"path", file.path}, {"size", file.size}});
  return OrderedJson{{"token", result.token}, {"sourceName", result.sourceName}, {"files", std::move(files)}};
}

// Only ShellError becomes a failed result; other exceptions leave through submit to its caller.
// The promise is settled before its future is returned, so get() does not wait.
template <typename Work>
std::future<CommandResult> runHere(Work work) {
  std::promise<CommandResult> promise;
  try {
    promise.set_value(CommandResult::success(work()));
  } catch (const ShellError& e) {
    promise.set_value(CommandResult::failure(e.what()));
  }
  return promise.get_future();
}

}  // namespace

std::optional<std::future<CommandResult>> CommandDispatcher::submit(std::string_view name,
                                                                    const Json& arguments,
                                                                    ProgressListener progress) const {
  if (name == kImportGameDirectoryCommand) {
    // Capturing by reference works because runHere calls the lambda before submit returns.
    return runHere([&] {
      GameImportResult result = importGameDirectory(
          appData_, textArgument(arguments, kImportGameDirectoryCommand, "sourcePath"), progress);
      return OrderedJson{{"fileCount", result.fileCount}, {"totalBytes", result.totalBytes}};
    });
  }
  if (name == kDeleteModImportCommand) {
    return runHere([&] {
      deleteModImport(appData_, textArgument(arguments, kDeleteModImportCommand, "token"));
      return OrderedJson();
    });
  }
  if (name == kImportModSourceCommand) {
    std::vector<std::string> paths;
    std::string kind;
    // Reading the arguments here lets bad ones fail without using a worker; runHere turns the
    // caught error into a ready future.
    try {
      paths = textListArgument(arguments, kImportModSourceCommand, "sourcePaths");
      kind = textArgument(arguments, kImportModSourceCommand, "sourceKind");
    } catch (const ShellError& e) {
      return runHere([&]() -> OrderedJson { throw e; });
    }
    // The task can outlive this call, so it owns its data folder, paths, kind and listener, and
    // captures neither `this` nor a reference.
    return pool_.submit([appData = appData_, paths = std::move(paths), kind = std::move(kind),
                         progress = std::move(progress)]() -> CommandResult {
      try {
        return CommandResult::success(modImportJson(importModSource(appData, paths, kind, progress)));
      } catch (const ShellError& e) {
        return CommandResult::failure(e.what());
      } catch (const std::exception& e) {
        // The prefix separates an unexpected failure of the task from a ShellError, whose text is
        // passed on unchanged.
        return CommandResult::failure(std::string("Desktop mod import task failed: ") + e.what());
      } catch (...) {
        return CommandResult::failure("Desktop mod import task failed: unknown error");
      }
    });
  }
  return std::nullopt;
}

std::optional<CommandResult> CommandDispatcher::invoke(std::string_view name, const Json& arguments,
                                                       ProgressListener progress) const {
  std::optional<std::future<CommandResult>> pending = submit(name, arguments, std::move(progress));
  if (!pending) return std::nullopt;
  // For a mod import this blocks the calling thread until the worker has finished.
  return pending->get();
}

}  // namespace veldrun::shell
