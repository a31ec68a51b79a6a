/*
 * Lays out the map viewer and draws the fallback picture of a map. The screen owns the view; the
 * widget tree made by build only borrows it and passes on drawing and wheel steps, while keys
 * reach it through the screen.
 */
#include "engine/app/screens/map_view_screen.h"

#include "engine/gui/widgets/basic_widgets.h"

namespace veldrun::app {

namespace {

constexpr float kBarHeight = 48;

// The widget the view draws in.
class MapViewArea final : public gui::Widget {
 public:
  MapViewArea(MapView& view, const std::string& fileName) : Widget("map-view", "map-view"), view_(view) {
    text_ = view.kind() + ": " + fileName;
  }
  std::string text() const override { return text_; }
  bool takesPointer() const override { return true; }
  bool onWheel(float steps) override { return view_.onWheel(steps); }

 protected:
  void drawSelf(gui::DrawContext& context) const override { view_.draw(context, rect()); }

 private:
  // Borrowed from the screen, so the widgets must not be used after the screen and its view are
  // gone.
  MapView& view_;
  std::string text_;
};

}  // namespace

void MapPreviewView::draw(gui::DrawContext& context, const gui::Rect& area) {
  context.canvas.fillRect(area, glm::vec4(0, 0, 0, 1));
  if (preview_) {
    context.canvas.drawImage(*preview_, gui::fitInside(area, static_cast<float>(preview_->width()),
                                                       static_cast<float>(preview_->height())));
    return;
  }
  // Centres the note across the area: a text 200 wide in an area 800 wide starts 300 from its left
  // edge.
  const float width = context.canvas.measureText(noPreviewText_, context.theme.textSize);
  context.canvas.drawText(noPreviewText_, {area.x + (area.width - width) / 2, area.y + area.height / 2},
                          context.theme.textSize, context.theme.dimText);
}

std::unique_ptr<gui::Widget> MapViewScreen::build(gui::Size logical) {
  const float width = static_cast<float>(logical.width), height = static_cast<float>(logical.height);
  auto view = std::make_unique<gui::Widget>("screen", "map-viewer");
  // The map takes what the bar leaves: on a screen of 800 by 600 it starts at y 48 and is 552
  // high.
  view->add<MapViewArea>(*view_, fileName_).setRect({0, kBarHeight, width, height - kBarHeight});
  gui::Panel& bar = view->add<gui::Panel>("bar");
  bar.setRect({0, 0, width, kBarHeight});
  bar.add<gui::Button>("back", backLabel_, back_).setRect({12, 8, 120, kBarHeight - 16});
  bar.add<gui::Label>("map-title", title_, gui::LabelStyle().sized(20).bold())
      .setRect({148, 12, width - 160, kBarHeight - 16});
  return view;
}

bool MapViewScreen::onKey(const gui::KeyPress& key) {
  // Escape is kept for the way back and never reaches the view.
  if (key.key != "Escape") return view_->onKey(key);
  back_();
  return true;
}

}  // namespace veldrun::app
