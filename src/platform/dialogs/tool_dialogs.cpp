/*
 * Each call builds a command line for the chosen tool, runs it to its end and reads the answer
 * from the exit code, plus the printed paths for pickers. The caller is therefore blocked while
 * the dialog is open.
 */
#include "platform/dialogs/tool_dialogs.h"

#include "platform/run_program.h"

namespace veldrun::platform {

std::optional<std::vector<std::string>> ToolDialogs::open(const OpenOptions& options) {
  ProgramResult picked = runProgram(openArguments(tool_, options));
  if (picked.exitCode != 0) return std::nullopt;
  return parsePickedPaths(picked.output);
}

std::optional<std::string> ToolDialogs::save(const SaveOptions& options) {
  ProgramResult picked = runProgram(saveArguments(tool_, options));
  std::optional<std::vector<std::string>> paths =
      picked.exitCode == 0 ? parsePickedPaths(picked.output) : std::nullopt;
  if (!paths) return std::nullopt;
  // parsePickedPaths() never returns an empty list, so front() is valid here.
  return paths->front();
}

void ToolDialogs::message(MessageKind kind, const std::string& title, const std::string& text) {
  runProgram(messageArguments(tool_, kind, title, text));
}

bool ToolDialogs::ask(const std::string& title, const std::string& text) {
  // Any exit code but 0 counts as No, whether the user refused or the tool failed.
  return runProgram(questionArguments(tool_, QuestionKind::YesNo, title, text)).exitCode == 0;
}

bool ToolDialogs::confirm(const std::string& title, const std::string& text) {
  return runProgram(questionArguments(tool_, QuestionKind::OkCancel, title, text)).exitCode == 0;
}

}  // namespace veldrun::platform
