// Widget: one element of the retained interface tree (a panel, a label, a
// button, a list). Each has a type, an id that names it for scripts and the
// interface dump, a rectangle in logical units, and children drawn after it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gui/widgets/input_events.h"
#include "engine/gui/widgets/theme.h"
#include "engine/render/canvas/canvas.h"

namespace veldrun::gui {

using render::Rect;

struct DrawContext {
  render::Canvas& canvas;
  const Theme& theme;
};

class Widget {
 public:
  explicit Widget(std::string type, std::string id = {}) : type_(std::move(type)), id_(std::move(id)) {}
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  const std::string& type() const { return type_; }
  const std::string& id() const { return id_; }
  const Rect& rect() const { return rect_; }
  void setRect(const Rect& rect) { rect_ = rect; }
  bool visible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  template <class W, class... Args>
  W& add(Args&&... args) {
    auto child = std::make_unique<W>(std::forward<Args>(args)...);
    W& added = *child;
    adopt(std::move(child));
    return added;
  }
  void adopt(std::unique_ptr<Widget> child);
  void clearChildren() { children_.clear(); }
  const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }

  // This widget, then its visible children.
  void draw(DrawContext& context) const;
  // The deepest visible widget under the point that takes pointer input.
  Widget* widgetAt(float x, float y);
  // The widget of that id in this tree.
  Widget* find(std::string_view id);

  // Set by the interface root as the pointer moves and presses.
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }
  void setPointerState(bool hovered, bool pressed) { hovered_ = hovered, pressed_ = pressed; }

  virtual bool takesPointer() const { return false; }
  virtual void onClick() {}
  // Wheel steps (positive away from the user); false passes it to the parent.
  virtual bool onWheel(float /*steps*/) { return false; }
  // The text the widget shows, for the dump.
  virtual std::string text() const { return {}; }

  // {"type", "id", "rect": [x, y, w, h], "text", "enabled", "children"}.
  nlohmann::ordered_json dump() const;

  Widget* parent() const { return parent_; }

 protected:
  virtual void drawSelf(DrawContext& /*context*/) const {}
  // Whether children are drawn cut to this widget's rectangle.
  virtual bool clipsChildren() const { return false; }

 private:
  std::string type_;
  std::string id_;
  Rect rect_;
  bool visible_ = true;
  bool enabled_ = true;
  bool hovered_ = false;
  bool pressed_ = false;
  Widget* parent_ = nullptr;
  std::vector<std::unique_ptr<Widget>> children_;
};

}  // namespace veldrun::gui
