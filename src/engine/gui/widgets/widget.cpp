/*
 * Walks the widget tree recursively for drawing, pointer hits, id lookup and the JSON dump. Each
 * widget owns its children, and adopt() points them back to it through parent_.
 */
#include "engine/gui/widgets/widget.h"

namespace veldrun::gui {

void Widget::adopt(std::unique_ptr<Widget> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void Widget::draw(DrawContext& context) const {
  if (!visible_) return;
  drawSelf(context);
  // Pushed after drawSelf(), so the clip cuts the children but not the widget's own drawing.
  if (clipsChildren()) context.canvas.pushClip(rect_);
  for (const std::unique_ptr<Widget>& child : children_) child->draw(context);
  if (clipsChildren()) context.canvas.popClip();
}

Widget* Widget::widgetAt(float x, float y) {
  // A point outside this rectangle ends the search, so the part of a child that reaches beyond its
  // parent takes no hits.
  if (!visible_ || !rect_.contains(x, y)) return nullptr;
  // Later children are drawn over earlier ones, so they are asked first.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (Widget* hit = (*it)->widgetAt(x, y)) return hit;
  }
  return takesPointer() ? this : nullptr;
}

Widget* Widget::find(std::string_view id) {
  // Hidden widgets are found too; if ids repeat, the first in depth-first order wins.
  if (id_ == id) return this;
  for (const std::unique_ptr<Widget>& child : children_) {
    if (Widget* found = child->find(id)) return found;
  }
  return nullptr;
}

nlohmann::ordered_json Widget::dump() const {
  nlohmann::ordered_json out = {{"type", type_}};
  if (!id_.empty()) out["id"] = id_;
  out["rect"] = {rect_.x, rect_.y, rect_.width, rect_.height};
  if (const std::string shown = text(); !shown.empty()) out["text"] = shown;
  if (!visible_) out["visible"] = false;
  if (!enabled_) out["enabled"] = false;
  if (!children_.empty()) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const std::unique_ptr<Widget>& child : children_) children.push_back(child->dump());
    out["children"] = std::move(children);
  }
  return out;
}

}  // namespace veldrun::gui
