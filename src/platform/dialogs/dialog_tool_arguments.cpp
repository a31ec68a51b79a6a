/*
 * Builds the argument lists that run zenity or kdialog, program name first, and splits a picker's
 * output into paths. Each public builder branches on the tool: zenity gets mostly named options,
 * while kdialog gets a mode followed by positional values, so the order of its arguments matters.
 * The open options and the parser depend on each other, because both tools are told to print
 * multiple picks one per line.
 */
#include "platform/dialogs/dialog_tool_arguments.h"

namespace veldrun::platform {

namespace {

std::string zenityFilter(const FileFilter& filter) {
  std::string text = filter.name + " |";
  for (const std::string& extension : filter.extensions) text += " *." + extension;
  return text;
}

std::string kdialogFilter(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    if (!text.empty()) text += "\n";
    for (const std::string& extension : filter.extensions) text += "*." + extension + " ";
    text += "|" + filter.name;
  }
  return text;
}

std::vector<std::string> kdialogStart(const std::string& title) {
  return {"kdialog", "--title", title};
}

}  // namespace

std::vector<std::string> openArguments(DialogTool tool, const OpenOptions& options) {
  if (tool == DialogTool::Zenity) {
    std::vector<std::string> args = {"zenity", "--file-selection", "--title=" + options.title};
    if (options.directory) args.push_back("--directory");
    // Zenity joins multiple picks with "|" by default; the newline is what parsePickedPaths()
    // splits on.
    if (options.multiple) args.insert(args.end(), {"--multiple", "--separator=\n"});
    for (const FileFilter& filter : options.filters) args.push_back("--file-filter=" + zenityFilter(filter));
    return args;
  }
  std::vector<std::string> args = kdialogStart(options.title);
  // The folder mode returns early, so kdialog gets neither filters nor the multiple option here.
  if (options.directory) {
    args.insert(args.end(), {"--getexistingdirectory", "."});
    return args;
  }
  // The start folder and the filter are positional values of this mode, so the filter must
  // directly follow the ".".
  args.insert(args.end(), {"--getopenfilename", "."});
  if (!options.filters.empty()) args.push_back(kdialogFilter(options.filters));
  if (options.multiple) args.insert(args.end(), {"--multiple", "--separate-output"});
  return args;
}

std::vector<std::string> saveArguments(DialogTool tool, const SaveOptions& options) {
  if (tool == DialogTool::Zenity) {
    std::vector<std::string> args = {"zenity", "--file-selection", "--save", "--title=" + options.title};
    if (!options.defaultPath.empty()) args.push_back("--filename=" + options.defaultPath);
    for (const FileFilter& filter : options.filters) args.push_back("--file-filter=" + zenityFilter(filter));
    return args;
  }
  std::vector<std::string> args = kdialogStart(options.title);
  // The "." holds the path's place when there is no default, so that a filter after it is not
  // taken for the start path.
  args.insert(args.end(), {"--getsavefilename", options.defaultPath.empty() ? "." : options.defaultPath});
  if (!options.filters.empty()) args.push_back(kdialogFilter(options.filters));
  return args;
}

std::vector<std::string> messageArguments(DialogTool tool, MessageKind kind, const std::string& title,
                                          const std::string& text) {
  if (tool == DialogTool::Zenity) {
    const char* type = kind == MessageKind::Info      ? "--info"
                       : kind == MessageKind::Warning ? "--warning"
                                                      : "--error";
    return {"zenity", type, "--no-markup", "--title=" + title, "--text=" + text};
  }
  // kdialog names its boxes differently: its warning box is asked for with --sorry.
  const char* type = kind == MessageKind::Info      ? "--msgbox"
                     : kind == MessageKind::Warning ? "--sorry"
                                                    : "--error";
  std::vector<std::string> args = kdialogStart(title);
  args.insert(args.end(), {type, text});
  return args;
}

std::vector<std::string> questionArguments(DialogTool tool, QuestionKind kind, const std::string& title,
                                           const std::string& text) {
  const bool yesNo = kind == QuestionKind::YesNo;
  if (tool == DialogTool::Zenity) {
    return {"zenity",
            "--question",
            "--no-markup",
            "--title=" + title,
            "--text=" + text,
            yesNo ? "--ok-label=Yes" : "--ok-label=OK",
            yesNo ? "--cancel-label=No" : "--cancel-label=Cancel"};
  }
  std::vector<std::string> args = kdialogStart(title);
  args.insert(args.end(), {"--yesno", text});
  // Only the labels change; the accepting button still ends kdialog with exit code 0, so callers
  // read both kinds of question alike.
  if (!yesNo) args.insert(args.end(), {"--yes-label", "OK", "--no-label", "Cancel"});
  return args;
}

// Walks the output line by line and skips empty lines, so a returned list holds at least one path.
// For "/a\n\n/b" it takes "/a", skips the empty line at offset 3 and takes "/b".
std::optional<std::vector<std::string>> parsePickedPaths(const std::string& output) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // A last line without a newline still counts; start then moves past the end and the loop
    // stops.
    if (end == std::string::npos) end = output.size();
    if (end > start) paths.push_back(output.substr(start, end - start));
    start = end + 1;
  }
  if (paths.empty()) return std::nullopt;
  return paths;
}

}  // namespace veldrun::platform
