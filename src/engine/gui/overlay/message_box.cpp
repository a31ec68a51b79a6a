/*
 * Holds one request and its widget tree from show() to the answer. A non-null view_ is what "open"
 * means: show() sets an empty placeholder, as the text can't be measured without a canvas, and the
 * per-frame view() replaces it with the real layout. Button clicks and keys both end in answer(),
 * which retires the tree before it calls the caller's function.
 */
#include "engine/gui/overlay/message_box.h"

#include "common/log.h"

namespace veldrun::gui {

namespace {

constexpr float kBoxWidth = 560;
constexpr float kPadding = 20;
constexpr float kButtonHeight = 34;
constexpr float kButtonWidth = 150;
constexpr float kButtonGap = 12;
constexpr int kTextSize = 16;
constexpr int kTitleSize = 20;

}  // namespace

bool MessageBox::show(MessageBoxRequest request) {
  if (open()) {
    log::warn("MessageBox", "A message box is open already; not shown: {}", request.text);
    return false;
  }
  request_ = std::move(request);
  view_ = std::make_unique<Panel>("message-box-shade", glm::vec4(0, 0, 0, 0));
  // 0 × 0 differs from a real logical size, so the next view() with a canvas builds the box. Keys
  // go to the box from now on, but there are no buttons to click until then.
  laidOutFor_ = {};
  return true;
}

void MessageBox::answer(int button) {
  // A box without buttons can't be closed, and a second answer to the same box finds it closed and
  // does nothing.
  if (!open() || request_.buttons.empty()) return;
  // The click that answers comes from a button of the box: the widgets live
  // on until the next frame.
  retired_ = std::move(view_);
  // The answer may show the next box.
  std::function<void(int)> onAnswer = std::move(request_.onAnswer);
  // Called last and from a local: a show() inside it is accepted only because view_ is already
  // null, and it overwrites request_, which held this function.
  if (onAnswer) onAnswer(button);
}

bool MessageBox::onKey(const KeyPress& key) {
  if (!open()) return false;
  if (!request_.buttons.empty()) {
    if (key.key == "Return" || key.key == "Keypad Enter") answer(0);
    // With three buttons Escape answers 2; with one, both keys answer 0.
    if (key.key == "Escape") answer(static_cast<int>(request_.buttons.size()) - 1);
  }
  // Keys without a meaning here count as taken too, so none reaches the screen behind the box.
  return true;
}

Widget* MessageBox::view(render::Canvas& canvas, Size logical) {
  // By the next frame the click that answered has returned, so its button can go.
  retired_.reset();
  if (!open()) return nullptr;
  if (!(laidOutFor_ == logical)) build(canvas, logical);
  return view_.get();
}

void MessageBox::build(render::Canvas& canvas, Size logical) {
  laidOutFor_ = logical;
  const float width = static_cast<float>(logical.width), height = static_cast<float>(logical.height);
  view_ = std::make_unique<Panel>("message-box-shade", Theme{}.shade);
  view_->setRect({0, 0, width, height});
  const float textWidth = kBoxWidth - 2 * kPadding;
  // Must use the same size and width as the wrapped label below, or the box's height won't match
  // the lines drawn.
  const size_t lines = wrapText(canvas, request_.text, kTextSize, textWidth).size();
  const float titleHeight = request_.title.empty() ? 0 : canvas.lineHeight(kTitleSize) + 10;
  const float textHeight = static_cast<float>(lines) * canvas.lineHeight(kTextSize);
  const float buttonsHeight = request_.buttons.empty() ? 0 : kButtonHeight + kPadding;
  // A one-line text 20 high, with buttons and no title, gives 20 + 0 + 20 + 20 + 54 = 114.
  const float boxHeight = kPadding + titleHeight + textHeight + kPadding + buttonsHeight;
  const Rect box{(width - kBoxWidth) / 2, (height - boxHeight) / 2, kBoxWidth, boxHeight};

  Panel& panel = view_->add<Panel>("message-box", std::nullopt, true);
  panel.setRect(box);
  float y = box.y + kPadding;
  if (!request_.title.empty()) {
    panel.add<Label>("message-box-title", request_.title, LabelStyle().sized(kTitleSize).bold())
        .setRect({box.x + kPadding, y, textWidth, titleHeight});
    y += titleHeight;
  }
  panel.add<Label>("message-box-text", request_.text, LabelStyle().sized(kTextSize).wrapped())
      .setRect({box.x + kPadding, y, textWidth, textHeight});
  const float count = static_cast<float>(request_.buttons.size());
  // Centres the row: two buttons take 2 × 150 + 12 = 312, leaving 124 on either side. Three (474)
  // are the most that fit in 560.
  float x = box.x + (kBoxWidth - (count * kButtonWidth + (count - 1) * kButtonGap)) / 2;
  for (size_t i = 0; i < request_.buttons.size(); ++i) {
    panel
        .add<Button>("message-box-button-" + std::to_string(i), request_.buttons[i],
                     [this, i] { answer(static_cast<int>(i)); })
        .setRect({x, box.bottom() - kPadding - kButtonHeight, kButtonWidth, kButtonHeight});
    x += kButtonWidth + kButtonGap;
  }
}

}  // namespace veldrun::gui
