// What a start asks of the person at the window: the splash's progress text,
// the game-resource dialog and the folder picker. A start without one (the
// command line, `--non-interactive`) never waits for an answer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace veldrun::app {

// The answers of the game-resource dialog.
enum class GameResChoice { PickFolder, UseDemoContent, Cancel };

class StartupUi {
 public:
  virtual ~StartupUi() = default;
  // `text` is shown as it is (already looked up in the strings).
  virtual void showProgress(const std::string& text) = 0;
  // Asked while no game resources can be loaded; `message` tells why.
  virtual GameResChoice askForGameResources(const std::string& message) = 0;
  virtual std::optional<std::filesystem::path> pickFolder(const std::string& title) = 0;
  virtual void alert(const std::string& message) = 0;
};

}  // namespace veldrun::app
