// Toasts: short notices stacked at the bottom of the screen that go away
// by themselves, fading out at the end.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/layout/viewport.h"
#include "engine/gui/widgets/widget.h"

namespace veldrun::gui {

inline constexpr double kToastSeconds = 4;
inline constexpr size_t kMaxToasts = 4;

class Toasts {
 public:
  // The oldest goes when more than kMaxToasts are shown.
  void show(std::string text, double seconds = kToastSeconds);
  void update(double seconds);
  // Oldest first.
  std::vector<std::string> texts() const;
  // Laid out for the logical size; null when there is none.
  Widget* view(render::Canvas& canvas, Size logical);

 private:
  struct Toast {
    std::string text;
    double left;
  };
  std::deque<Toast> toasts_;
  std::unique_ptr<Widget> view_;
};

}  // namespace veldrun::gui
