// The window of `veldrun` with no verb: start-up housekeeping, the splash at
// frame 1, the one start-up sequence (its progress on the splash, its
// questions in message boxes), then the interface and its routes until the
// window closes. Ctrl+R runs the start-up again in the same process, as a
// change of content does.
#pragma once

#include "engine/app/window/window_options.h"

namespace veldrun::app {

// The process exit code: 0 when the window was closed, 1 when the start
// failed (the reason on stderr, and in a message box when someone can
// answer it), 2 for an unusable input script.
int runWindow(const WindowOptions& options);

}  // namespace veldrun::app
