#include "platform/start_screen.h"

#include <epoxy/gl.h>

namespace veldrun::platform {

void drawStartScreen(const Window& window) {
  WindowSize drawable = window.drawableSize();
  glViewport(0, 0, drawable.width, drawable.height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.06f, 0.02f, 0.02f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A band across the middle, in the game's red, marks the screen as ours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, drawable.height * 9 / 20, drawable.width, drawable.height / 10);
  glClearColor(0.55f, 0.05f, 0.05f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace veldrun::platform
