/*
 * Passes a start's requests on to the window when there is one; without it a folder pick yields
 * nothing and an alert is only logged.
 */
#include "engine/app/startup/startup_host.h"

#include "common/log.h"
#include "engine/app/content/content_selection.h"

namespace veldrun::app {

void StartupHost::clearContentSelection() {
  storeContentChoice(prefs_, std::nullopt);
}

std::optional<std::filesystem::path> StartupHost::pickFolder(const std::string& title) {
  return ui_ ? ui_->pickFolder(title) : std::nullopt;
}

// An empty `text` leaves the progress shown so far.
void StartupHost::showOverlay(std::optional<std::string> text) {
  if (ui_ && text) ui_->showProgress(*text);
}

void StartupHost::alert(const std::string& message) {
  log::warn("Content", "{}", message);
  if (ui_) ui_->alert(message);
}

}  // namespace veldrun::app
