// What a start shows and asks at the window: the splash's texts, the
// game-resource dialog and the folder picker. A start without one (the
// command line), or whose window may not ask (`--non-interactive`), never
// waits for an answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/strings/strings.h"

namespace veldrun::app {

// The answers of the game-resource dialog.
enum class GameResChoice { PickFolder, UseDemoContent, Cancel };

class StartupUi {
 public:
  virtual ~StartupUi() = default;
  // `text` is shown as it is (already looked up in the strings).
  virtual void showProgress(const std::string& text) = 0;
  // The application's strings are loaded (the splash's other texts are in them).
  virtual void stringsLoaded(const Strings& /*strings*/) {}
  // False: nobody answers, so the start stops where it would ask.
  virtual bool canAsk() const { return true; }
  // Asked while no game resources can be loaded; `message` tells why.
  virtual GameResChoice askForGameResources(const std::string& message) = 0;
  virtual std::optional<std::filesystem::path> pickFolder(const std::string& title) = 0;
  virtual void alert(const std::string& message) = 0;
};

}  // namespace veldrun::app
