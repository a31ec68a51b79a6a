#include "shell/desktop_app.h"

#include <cstdio>
#include <stdexcept>

#include "common/log.h"
#include "platform/dialogs/system_dialogs.h"
#include "platform/start_screen.h"
#include "platform/window.h"
#include "shell/desktop_audio.h"
#include "shell/startup_housekeeping.h"

namespace veldrun::shell {

namespace {

// A failure that ends the program: on stderr and in the log, and, when a
// person is at the window, in a message box.
int stop(DesktopShell* shell, bool interactive, const std::string& report) {
  std::fprintf(stderr, "%s\n", report.c_str());
  log::error("Shell", "{}", report);
  if (shell && interactive) shell->dialogs->message(platform::MessageKind::Error, "Veldrun", report);
  return 1;
}

}  // namespace

int runDesktopApp(const DesktopOptions& options) {
  const bool interactive = !options.quitAfterFrames;
  std::unique_ptr<DesktopShell> shell;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<DesktopAudio> audio;
  try {
    shell = std::make_unique<DesktopShell>(AppData(options.dataDir), platform::makeSystemDialogs(),
                                           WorkerPool::shared());
    window = std::make_unique<platform::Window>();
    audio = std::make_unique<DesktopAudio>(options.audioOut);
  } catch (const std::exception& e) {
    return stop(nullptr, false, std::string(kFatalDesktopError) + ": " + e.what());
  }

  // Nothing is served before the housekeeping ends: requests and commands
  // are answered on this thread, after it.
  std::optional<AppDataLock> lock;
  try {
    lock.emplace(runStartupHousekeeping(shell->appData));
  } catch (const ShellError& e) {
    return stop(shell.get(), interactive, std::string("Veldrun could not start: ") + e.what());
  }

  for (int frame = 0; !options.quitAfterFrames || frame < *options.quitAfterFrames; ++frame) {
    if (!window->pumpEvents()) break;
    platform::drawStartScreen(*window);
    window->present();
    audio->frameDone();
  }
  return 0;
}

}  // namespace veldrun::shell
