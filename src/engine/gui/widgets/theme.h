// The interface's look: colours (the game's dark steel and red) and text sizes.
#pragma once

#include <glm/glm.hpp>

namespace veldrun::gui {

struct Theme {
  glm::vec4 background{0.05f, 0.06f, 0.08f, 1};
  glm::vec4 panel{0.11f, 0.12f, 0.15f, 0.96f};
  glm::vec4 panelBorder{0.42f, 0.08f, 0.07f, 1};
  glm::vec4 text{0.92f, 0.90f, 0.86f, 1};
  glm::vec4 dimText{0.62f, 0.62f, 0.64f, 1};
  glm::vec4 accent{0.78f, 0.12f, 0.10f, 1};
  glm::vec4 button{0.20f, 0.21f, 0.25f, 1};
  glm::vec4 buttonHover{0.30f, 0.22f, 0.22f, 1};
  glm::vec4 buttonPressed{0.50f, 0.12f, 0.10f, 1};
  glm::vec4 disabled{0.35f, 0.35f, 0.37f, 1};
  glm::vec4 shade{0, 0, 0, 0.6f};  // over the screen behind a message box
  int titleSize = 28;
  int textSize = 16;
  int smallSize = 13;
};

}  // namespace veldrun::gui
