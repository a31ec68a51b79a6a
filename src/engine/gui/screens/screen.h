// A screen: what the interface shows as a whole (the splash, the first
// screen, the map viewer). It builds its widgets for a logical size, again
// after every viewport change.
#pragma once

#include <memory>
#include <string>

#include "engine/gui/layout/viewport.h"
#include "engine/gui/widgets/widget.h"

namespace veldrun::gui {

class Screen {
 public:
  virtual ~Screen() = default;
  // Its name in the interface dump.
  virtual std::string name() const = 0;
  virtual std::unique_ptr<Widget> build(Size logical) = 0;
  virtual void update(double /*seconds*/) {}
  // True when the screen took the key.
  virtual bool onKey(const KeyPress& /*key*/) { return false; }
  // Typed text (UTF-8).
  virtual void onText(const std::string& /*typed*/) {}
  // Draws what is not widgets (a map), under the widgets.
  virtual void drawBackground(DrawContext& /*context*/, Size /*logical*/) {}
};

}  // namespace veldrun::gui
