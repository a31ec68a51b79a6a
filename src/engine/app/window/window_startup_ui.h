// The start-up as the window shows it: the splash's texts, drawn again as
// it goes, and the game-resource dialog and messages as message boxes over
// the splash, waited for frame by frame.
#pragma once

#include <chrono>

#include "engine/app/startup/startup_ui.h"
#include "engine/app/window/window_frames.h"
#include "engine/gui/screens/splash_screen.h"
#include "platform/dialogs/dialogs.h"

namespace veldrun::app {

// The window was closed while the start-up waited or drew.
VELDRUN_DEFINE_ERROR(WindowClosedError, Error, "The window was closed during start-up");

class WindowStartupUi final : public StartupUi {
 public:
  WindowStartupUi(WindowFrames& frames, gui::UiRoot& ui, gui::SplashScreen& splash,
                  platform::Dialogs& dialogs, bool canAsk)
      : frames_(frames), ui_(ui), splash_(splash), dialogs_(dialogs), canAsk_(canAsk) {}

  void showProgress(const std::string& text) override;
  void stringsLoaded(const Strings& strings) override;
  bool canAsk() const override { return canAsk_; }
  GameResChoice askForGameResources(const std::string& message) override;
  std::optional<std::filesystem::path> pickFolder(const std::string& title) override;
  void alert(const std::string& message) override;

  // A message box with these buttons, waited for; the answer's index.
  // Throws WindowClosedError when the window closes first.
  int ask(const std::string& title, const std::string& text, std::vector<std::string> buttons);

 private:
  void frame();
  const Strings& strings() const;

  WindowFrames& frames_;
  gui::UiRoot& ui_;
  gui::SplashScreen& splash_;
  platform::Dialogs& dialogs_;
  bool canAsk_;
  const Strings* strings_ = nullptr;
  static constexpr std::chrono::milliseconds kRefreshInterval{50};
  std::chrono::steady_clock::time_point lastRefresh_{};
};

}  // namespace veldrun::app
