// What runs at every start before any command or resource request is
// answered: resolve the roots, recover an interrupted game import, and clear
// the mod imports of earlier runs.
#pragma once

#include "shell/app_data.h"
#include "shell/app_data_lock.h"

namespace veldrun::shell {

// Throws ShellError with the first failure's text. The returned lock is to be
// held for as long as the process uses the application data.
AppDataLock runStartupHousekeeping(const AppData& appData);

}  // namespace veldrun::shell
