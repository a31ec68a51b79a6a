// The desktop program: the shell's services (dialogs, the two resource
// schemes, the commands) and the window that shows the start screen until
// the engine's own start-up runs in it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/worker_pool.h"
#include "platform/dialogs/dialogs.h"
#include "shell/app_data.h"
#include "shell/command_dispatcher.h"
#include "shell/scheme/resource_schemes.h"

namespace veldrun::shell {

// What the shell offers the engine in-process.
struct DesktopShell {
  DesktopShell(AppData appData, std::unique_ptr<platform::Dialogs> dialogs, WorkerPool& pool)
      : appData(appData),
        dialogs(std::move(dialogs)),
        gameres(appData),
        modres(appData),
        commands(appData, pool) {}

  AppData appData;
  std::unique_ptr<platform::Dialogs> dialogs;
  GameResScheme gameres;
  ModResScheme modres;
  CommandDispatcher commands;
};

struct DesktopOptions {
  std::string dataDir;                  // empty: the user's default
  std::optional<int> quitAfterFrames;   // for smoke tests: close after this many frames
  std::optional<std::string> audioOut;  // render the sound into this WAV file instead of the device
};

inline constexpr const char* kFatalDesktopError = "error while running Veldrun desktop application";

// Runs until the window closes; the process exit code.
int runDesktopApp(const DesktopOptions& options);

}  // namespace veldrun::shell
