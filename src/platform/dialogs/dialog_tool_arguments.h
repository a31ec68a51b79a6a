// The command lines of the desktop's dialog programs (zenity, kdialog) and
// how their answers read. Texts travel as single arguments, never through a
// shell, and zenity is told not to read markup in them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"

namespace veldrun::platform {

enum class DialogTool { Zenity, KDialog };

enum class QuestionKind { YesNo, OkCancel };

std::vector<std::string> openArguments(DialogTool tool, const OpenOptions& options);
std::vector<std::string> saveArguments(DialogTool tool, const SaveOptions& options);
std::vector<std::string> messageArguments(DialogTool tool, MessageKind kind, const std::string& title,
                                          const std::string& text);
std::vector<std::string> questionArguments(DialogTool tool, QuestionKind kind, const std::string& title,
                                           const std::string& text);

// The paths a picker printed (one a line); nullopt when it printed none.
std::optional<std::vector<std::string>> parsePickedPaths(const std::string& output);

}  // namespace veldrun::platform
