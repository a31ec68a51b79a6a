// UiRoot: the interface as a whole. The current screen's widgets, and over
// them the message box, the toasts and the cursor; pointer and keys go to
// the message box while one is open, else to the screen. Changing the
// screen takes effect at the next frame, so a click may change it.
#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/gui/overlay/cursor.h"
#include "engine/gui/overlay/message_box.h"
#include "engine/gui/overlay/toasts.h"
#include "engine/gui/screens/screen.h"

namespace veldrun::gui {

class UiRoot {
 public:
  UiRoot(Viewport viewport, std::unique_ptr<Cursor> cursor, Theme theme = {});

  const Viewport& viewport() const { return viewport_; }
  // Builds the screen's widgets again for the new logical size.
  void setViewport(const Viewport& viewport);

  // Shown from the next frame on (or at once when nothing is shown).
  void setScreen(std::unique_ptr<Screen> screen);
  Screen* screen() { return screen_.get(); }
  MessageBox& messageBox() { return messageBox_; }
  Toasts& toasts() { return toasts_; }
  Cursor& cursor() { return *cursor_; }
  const Theme& theme() const { return theme_; }

  // Pointer positions in logical units.
  void pointerMoved(float x, float y);
  void pointerPressed(PointerButton button);
  void pointerReleased(PointerButton button);
  void wheel(float steps);
  void key(const KeyPress& key);
  void text(const std::string& typed);

  void update(double seconds);
  // Screen, message box, toasts, cursor, in logical units on `canvas`.
  void draw(render::Canvas& canvas);

  // A widget of the shown interface by id (message box first).
  Widget* find(std::string_view id);
  // {"screen": name, "viewport": {...}, "widgets": [...], "messageBox": ..., "toasts": [...]}.
  nlohmann::ordered_json dump() const;

 private:
  void showPending();
  void rebuild();
  Widget* topView();  // what takes input: the message box, else the screen

  Viewport viewport_;
  std::unique_ptr<Cursor> cursor_;
  Theme theme_;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Widget> view_;
  std::unique_ptr<Screen> pending_;
  std::unique_ptr<Screen> retired_;  // left this frame; its widgets may still be running
  std::unique_ptr<Widget> retiredView_;
  MessageBox messageBox_;
  Toasts toasts_;
  glm::vec2 pointer_{-1, -1};
  Widget* pressed_ = nullptr;
};

}  // namespace veldrun::gui
