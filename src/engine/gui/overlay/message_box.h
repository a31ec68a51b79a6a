// The message box: one modal box at a time over the screen, with a title,
// a text and its buttons; the answer goes to the caller's function. A box
// without buttons (a fatal error) stays.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/layout/viewport.h"
#include "engine/gui/widgets/basic_widgets.h"

namespace veldrun::gui {

struct MessageBoxRequest {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;          // first is the default (Return), last the cancel (Escape)
  std::function<void(int answer)> onAnswer;  // the button's index
};

class MessageBox {
 public:
  // False, with the text logged, while another box is shown.
  bool show(MessageBoxRequest request);
  bool open() const { return view_ != nullptr; }
  // Closes it with that answer (ignored for a box without buttons).
  void answer(int button);
  // Return answers the first button, Escape the last; true when the box took the key.
  bool onKey(const KeyPress& key);

  // The shade over the screen and the box, laid out for the logical size
  // (the text's height needs the canvas); null when closed.
  Widget* view(render::Canvas& canvas, Size logical);
  Widget* view() const { return view_.get(); }

 private:
  void build(render::Canvas& canvas, Size logical);

  MessageBoxRequest request_;
  std::unique_ptr<Widget> view_;
  std::unique_ptr<Widget> retired_;  // the answered box, kept until the next frame
  Size laidOutFor_;
};

}  // namespace veldrun::gui
