// A vertical list of equally tall items that scrolls with the wheel; items
// are drawn cut to the list's rectangle.
#pragma once

#include "engine/gui/widgets/widget.h"

namespace veldrun::gui {

class ScrollList : public Widget {
 public:
  ScrollList(std::string id, float itemHeight, float gap = 6)
      : Widget("list", std::move(id)), itemHeight_(itemHeight), gap_(gap) {}

  // Places the items by the scroll position; call after adding items or
  // changing the list's rectangle.
  void layout();
  float scroll() const { return scroll_; }
  // Scrolls so that the item is wholly in view.
  void reveal(size_t item);

  bool takesPointer() const override { return true; }
  bool onWheel(float steps) override;

 protected:
  bool clipsChildren() const override { return true; }

 private:
  float maxScroll() const;

  float itemHeight_;
  float gap_;
  float scroll_ = 0;
};

}  // namespace veldrun::gui
