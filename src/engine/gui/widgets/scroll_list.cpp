/*
 * Stacks items at a fixed pitch of item height plus gap, shifted up by one scroll offset, which
 * layout() clamps before placing them.
 */
#include "engine/gui/widgets/scroll_list.h"

#include <algorithm>

namespace veldrun::gui {

// Five items of 20 with a gap of 6 fill 5 * 26 - 6 = 124, so a list 100 high scrolls by at most
// 24.
float ScrollList::maxScroll() const {
  const float content = static_cast<float>(children().size()) * (itemHeight_ + gap_) - gap_;
  return std::max(0.0f, content - rect().height);
}

void ScrollList::layout() {
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll());
  float y = rect().y - scroll_;
  for (const std::unique_ptr<Widget>& item : children()) {
    item->setRect({rect().x, y, rect().width, itemHeight_});
    y += itemHeight_ + gap_;
  }
}

void ScrollList::reveal(size_t item) {
  const float top = static_cast<float>(item) * (itemHeight_ + gap_);
  if (top < scroll_) scroll_ = top;
  if (top + itemHeight_ > scroll_ + rect().height) scroll_ = top + itemHeight_ - rect().height;
  layout();
}

bool ScrollList::onWheel(float steps) {
  const float before = scroll_;
  scroll_ -= steps * (itemHeight_ + gap_);
  layout();
  return scroll_ != before || maxScroll() > 0;
}

}  // namespace veldrun::gui
