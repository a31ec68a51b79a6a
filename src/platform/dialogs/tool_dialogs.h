// Dialogs drawn by the desktop's dialog program (zenity or kdialog).
#pragma once

#include "platform/dialogs/dialog_tool_arguments.h"
#include "platform/dialogs/dialogs.h"

namespace veldrun::platform {

// Implements the dialog interface by running one external program per call. It keeps no state
// between calls besides the choice of tool, which the caller makes after checking that the program
// is installed.
class ToolDialogs final : public Dialogs {
 public:
  explicit ToolDialogs(DialogTool tool) : tool_(tool) {}
  std::optional<std::vector<std::string>> open(const OpenOptions& options) override;
  std::optional<std::string> save(const SaveOptions& options) override;
  void message(MessageKind kind, const std::string& title, const std::string& text) override;
  bool ask(const std::string& title, const std::string& text) override;
  bool confirm(const std::string& title, const std::string& text) override;

 private:
  // Decides the syntax of every command line this object builds.
  DialogTool tool_;
};

}  // namespace veldrun::platform
