/*
 * Picks the dialog implementation by looking for the two programs on PATH and reading the
 * desktop's name from the environment.
 */
#include "platform/dialogs/system_dialogs.h"

#include <cstdlib>
#include <string_view>

#include "platform/dialogs/message_box_dialogs.h"
#include "platform/dialogs/tool_dialogs.h"
#include "platform/run_program.h"

namespace veldrun::platform {

std::unique_ptr<Dialogs> makeSystemDialogs() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // The variable may hold a colon-separated list, so "KDE" is searched for within it.
  const bool kde = desktop && std::string_view(desktop).find("KDE") != std::string_view::npos;
  const bool zenity = programExists("zenity");
  const bool kdialog = programExists("kdialog");
  // With both programs installed, kdialog wins only under KDE; alone, it is used on any desktop.
  if (kdialog && (kde || !zenity)) return std::make_unique<ToolDialogs>(DialogTool::KDialog);
  if (zenity) return std::make_unique<ToolDialogs>(DialogTool::Zenity);
  return std::make_unique<MessageBoxDialogs>();
}

}  // namespace veldrun::platform
