// Input as the interface sees it: positions in logical units.
#pragma once

#include <string>

namespace veldrun::gui {

enum class PointerButton { Left, Middle, Right };

struct KeyPress {
  std::string key;  // "Escape", "Return", "Up", "A"
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

}  // namespace veldrun::gui
