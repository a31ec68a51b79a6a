// The plain screen the window shows until the engine's own start-up draws.
#pragma once

#include "platform/window.h"

namespace veldrun::platform {

// Draws one frame of the start screen into the window's back buffer.
void drawStartScreen(const Window& window);

}  // namespace veldrun::platform
