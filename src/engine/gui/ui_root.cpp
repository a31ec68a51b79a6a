/*
 * Joins the screen, message box, toasts and cursor into one interface, sending input to the
 * topmost tree and drawing the layers in order. A handler may replace the very widgets it runs in,
 * so old screens and views are moved aside and freed only at the start of the next draw().
 * update() swaps in a pending screen. pressed_ is a bare pointer into one of these trees and is
 * cleared wherever its widget may go away.
 */
#include "engine/gui/ui_root.h"

namespace veldrun::gui {

namespace {

// Clears the pointer state of every widget of a tree.
void clearPointerState(Widget& widget) {
  widget.setPointerState(false, false);
  for (const std::unique_ptr<Widget>& child : widget.children()) clearPointerState(*child);
}

}  // namespace

// The cursor must not be null; it is used without a check.
UiRoot::UiRoot(Viewport viewport, std::unique_ptr<Cursor> cursor, Theme theme)
    : viewport_(viewport), cursor_(std::move(cursor)), theme_(theme) {}

void UiRoot::setViewport(const Viewport& viewport) {
  if (viewport == viewport_) return;
  viewport_ = viewport;
  rebuild();
}

void UiRoot::setScreen(std::unique_ptr<Screen> screen) {
  // A second call before the swap replaces the waiting screen, which is then never built. Null
  // cancels a waiting screen and leaves the shown one.
  pending_ = std::move(screen);
  if (!screen_) showPending();
}

void UiRoot::showPending() {
  if (!pending_) return;
  retired_ = std::move(screen_);
  // With view_ moved out here, rebuild() finds none to retire and leaves retiredView_ alone.
  retiredView_ = std::move(view_);
  screen_ = std::move(pending_);
  rebuild();
}

void UiRoot::rebuild() {
  // The old tree is about to go, so a press held across a rebuild gives no click.
  pressed_ = nullptr;
  if (!screen_) return;
  if (view_) retiredView_ = std::move(view_);
  view_ = screen_->build(viewport_.logical);
  view_->setRect(
      {0, 0, static_cast<float>(viewport_.logical.width), static_cast<float>(viewport_.logical.height)});
  // Replays the last position, so a new widget under a resting pointer shows as hovered at once.
  pointerMoved(pointer_.x, pointer_.y);
}

Widget* UiRoot::topView() {
  if (messageBox_.open()) return messageBox_.view();
  return view_.get();
}

void UiRoot::pointerMoved(float x, float y) {
  pointer_ = {x, y};
  cursor_->moveTo(pointer_);
  Widget* top = topView();
  if (!top) return;
  clearPointerState(*top);
  // The pressed look shows only while the pointer is over the pressed widget; pressed_ itself
  // stays, so dragging off and back restores it.
  if (Widget* hovered = top->widgetAt(x, y)) hovered->setPointerState(true, hovered == pressed_);
}

void UiRoot::pointerPressed(PointerButton button) {
  if (button != PointerButton::Left) return;
  Widget* top = topView();
  pressed_ = top ? top->widgetAt(pointer_.x, pointer_.y) : nullptr;
  if (pressed_ && !pressed_->enabled()) pressed_ = nullptr;
  if (pressed_) pressed_->setPointerState(true, true);
}

void UiRoot::pointerReleased(PointerButton button) {
  if (button != PointerButton::Left || !pressed_) return;
  Widget* top = topView();
  Widget* released = top ? top->widgetAt(pointer_.x, pointer_.y) : nullptr;
  Widget* clicked = released == pressed_ ? pressed_ : nullptr;
  pressed_->setPointerState(released == pressed_, false);
  // The widget's state and pressed_ are settled before onClick(), which may open a box or ask for
  // another screen. Releasing over a different widget clicks neither.
  pressed_ = nullptr;
  if (clicked) clicked->onClick();
}

void UiRoot::wheel(float steps) {
  Widget* top = topView();
  // Starts at the widget under the pointer and climbs through its parents until one takes the
  // step.
  for (Widget* widget = top ? top->widgetAt(pointer_.x, pointer_.y) : nullptr; widget;
       widget = widget->parent()) {
    if (widget->onWheel(steps)) return;
  }
}

void UiRoot::key(const KeyPress& key) {
  if (messageBox_.onKey(key)) return;
  // The screen may rebuild widgets, the pressed one among them.
  pressed_ = nullptr;
  if (screen_) screen_->onKey(key);
}

void UiRoot::text(const std::string& typed) {
  if (messageBox_.open() || !screen_) return;
  pressed_ = nullptr;
  screen_->onText(typed);
}

void UiRoot::update(double seconds) {
  // Swapping first gives a new screen its update in the same frame. A screen that calls
  // setScreen() from its own update() stays alive until the next one.
  showPending();
  toasts_.update(seconds);
  if (screen_) screen_->update(seconds);
}

void UiRoot::draw(render::Canvas& canvas) {
  retired_.reset();
  retiredView_.reset();
  DrawContext context{canvas, theme_};
  const Size logical = viewport_.logical;
  canvas.fillRect({0, 0, static_cast<float>(logical.width), static_cast<float>(logical.height)},
                  theme_.background);
  if (screen_) screen_->drawBackground(context, logical);
  if (view_) view_->draw(context);
  // Needed every frame, even with the box closed: this call lays out a new box and frees an
  // answered one.
  if (Widget* box = messageBox_.view(canvas, logical)) box->draw(context);
  if (Widget* toasts = toasts_.view(canvas, logical)) toasts->draw(context);
  cursor_->draw(canvas);
}

Widget* UiRoot::find(std::string_view id) {
  if (Widget* box = messageBox_.view(); box && box->find(id)) return box->find(id);
  return view_ ? view_->find(id) : nullptr;
}

nlohmann::ordered_json UiRoot::dump() const {
  nlohmann::ordered_json out;
  out["screen"] = screen_ ? screen_->name() : "";
  out["viewport"] = {{"logical", {viewport_.logical.width, viewport_.logical.height}},
                     {"display", {viewport_.display.width, viewport_.display.height}},
                     {"scale", viewport_.scale},
                     {"offset", {viewport_.offsetX, viewport_.offsetY}}};
  out["widgets"] = view_ ? view_->dump() : nlohmann::ordered_json();
  out["messageBox"] = messageBox_.view() ? messageBox_.view()->dump() : nlohmann::ordered_json();
  out["toasts"] = toasts_.texts();
  out["cursor"] = {{"art", cursor_->fromArt()}, {"position", {cursor_->position().x, cursor_->position().y}}};
  return out;
}

}  // namespace veldrun::gui
