/*
 * Keeps a queue of texts with the seconds each has left, oldest first, and turns it into widgets
 * on demand. update() runs the time down and drops what has expired; view() builds a new tree from
 * the queue on every call, so the fade needs no state in the widgets. The returned tree is owned
 * here and is replaced by the next call that has toasts to show.
 */
#include "engine/gui/overlay/toasts.h"

#include <algorithm>

#include "engine/gui/widgets/basic_widgets.h"

namespace veldrun::gui {

namespace {

constexpr double kFadeSeconds = 0.5;
constexpr float kGap = 8;
constexpr float kPadding = 10;
constexpr int kTextSize = 15;

// A toast's own panel, drawn with its fading opacity.
class ToastPanel : public Widget {
 public:
  ToastPanel(std::string text, float opacity) : Widget("toast"), text_(std::move(text)), opacity_(opacity) {}
  std::string text() const override { return text_; }

 protected:
  void drawSelf(DrawContext& context) const override {
    glm::vec4 fill = context.theme.panel, border = context.theme.accent, ink = context.theme.text;
    // Multiplied, not assigned, so a theme colour that is already translucent keeps its
    // proportion: 0.8 at half opacity becomes 0.4.
    fill.a *= opacity_, border.a *= opacity_, ink.a *= opacity_;
    context.canvas.fillRect(rect(), fill);
    context.canvas.strokeRect(rect(), border, 1);
    context.canvas.drawText(text_, {rect().x + kPadding, rect().y + kPadding / 2}, kTextSize, ink);
  }

 private:
  std::string text_;
  float opacity_;
};

}  // namespace

void Toasts::show(std::string text, double seconds) {
  toasts_.push_back({std::move(text), seconds});
  while (toasts_.size() > kMaxToasts) toasts_.pop_front();
}

std::vector<std::string> Toasts::texts() const {
  std::vector<std::string> texts;
  for (const Toast& toast : toasts_) texts.push_back(toast.text);
  return texts;
}

void Toasts::update(double seconds) {
  for (Toast& toast : toasts_) toast.left -= seconds;
  // A toast with 0.3 s left is gone after a step of 0.5 s, without a last faded frame.
  std::erase_if(toasts_, [](const Toast& toast) { return toast.left <= 0; });
}

Widget* Toasts::view(render::Canvas& canvas, Size logical) {
  if (toasts_.empty()) return nullptr;
  view_ = std::make_unique<Widget>("toasts", "toasts");
  const float height = canvas.lineHeight(kTextSize) + kPadding;
  float bottom = static_cast<float>(logical.height) - 24;
  // Newest first from the bottom up, so older toasts move up as new ones arrive. With toasts 30
  // high on a 600 high screen, the newest spans 546 to 576 and the next one ends at 538.
  for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
    const float width = canvas.measureText(it->text, kTextSize) + 2 * kPadding;
    // Stays 1 until the last half second, then falls evenly: 0.25 s left gives 0.5.
    const float opacity = static_cast<float>(std::clamp(it->left / kFadeSeconds, 0.0, 1.0));
    view_->add<ToastPanel>(it->text, opacity)
        .setRect({(static_cast<float>(logical.width) - width) / 2, bottom - height, width, height});
    bottom -= height + kGap;
  }
  view_->setRect({0, 0, static_cast<float>(logical.width), static_cast<float>(logical.height)});
  return view_.get();
}

}  // namespace veldrun::gui
