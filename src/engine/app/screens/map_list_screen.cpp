/*
 * Shows the maps as a list that typing narrows, with preview textures made on demand. build
 * creates the widgets and keeps raw pointers to the list and the filter label; input changes
 * filter_ and calls refilter, which discards the items and makes new ones for the matching maps.
 * Since items are so short-lived, the textures are kept in the screen's previewCache_. The items
 * call back through `this`, so the screen must outlive its view.
 */
#include "engine/app/screens/map_list_screen.h"

#include "common/text.h"
#include "engine/gui/widgets/basic_widgets.h"
#include "engine/gui/widgets/scroll_list.h"

namespace veldrun::app {

namespace {

constexpr float kMargin = 40;
constexpr float kItemHeight = 96;

// One map of the list: its preview (made when first drawn), title, players and modes.
class MapItem final : public gui::Widget {
 public:
  MapItem(const MapEntry& map, std::function<std::shared_ptr<const render::gl::Texture>()> preview,
          std::function<void()> open)
      : Widget("map", "map:" + map.fileName),
        map_(map),
        preview_(std::move(preview)),
        open_(std::move(open)) {}

  std::string text() const override { return map_.title; }
  bool takesPointer() const override { return true; }
  void onClick() override { open_(); }

 protected:
  void drawSelf(gui::DrawContext& context) const override {
    const gui::Theme& theme = context.theme;
    render::Canvas& canvas = context.canvas;
    const gui::Rect r = rect();
    canvas.fillRect(r, pressed() ? theme.buttonPressed : hovered() ? theme.buttonHover : theme.panel);
    canvas.strokeRect(r, hovered() ? theme.accent : theme.panelBorder, 1);
    // A 4:3 slot with a margin of 8: an item 96 high gets a slot 80 high and about 107 wide, and
    // the texts start 16 to the right of it.
    const gui::Rect slot{r.x + 8, r.y + 8, (r.height - 16) * 4 / 3, r.height - 16};
    canvas.fillRect(slot, glm::vec4(0, 0, 0, 1));
    // A separate flag is needed because a null picture is a valid answer; testing picture_ alone
    // would ask again on each draw of a map without a preview.
    if (!loaded_) {
      picture_ = preview_();
      loaded_ = true;
    }
    if (picture_) {
      canvas.drawImage(*picture_, gui::fitInside(slot, static_cast<float>(picture_->width()),
                                                 static_cast<float>(picture_->height())));
    }
    const float x = slot.right() + 16;
    canvas.drawText(map_.title, {x, r.y + 14}, theme.textSize + 2, theme.text, render::FontStyle::Bold);
    canvas.drawText(map_.players, {x, r.y + 42}, theme.smallSize, theme.dimText);
    canvas.drawText(map_.modes, {x, r.y + 62}, theme.smallSize, theme.dimText);
  }

 private:
  MapEntry map_;
  std::function<std::shared_ptr<const render::gl::Texture>()> preview_;
  std::function<void()> open_;
  // Mutable because drawSelf is const but fills them on the first draw.
  mutable std::shared_ptr<const render::gl::Texture> picture_;
  mutable bool loaded_ = false;
};

}  // namespace

MapListScreen::MapListScreen(MapListTexts texts, std::vector<MapEntry> maps, PreviewSource previews,
                             std::function<void(const std::string&)> open)
    : texts_(std::move(texts)),
      maps_(std::move(maps)),
      previews_(std::move(previews)),
      open_(std::move(open)) {}

std::shared_ptr<const render::gl::Texture> MapListScreen::preview(const std::string& fileName) {
  auto found = previewCache_.find(fileName);
  // The entry found may be null, which records that the map has no preview and spares another call
  // to previews_.
  if (found != previewCache_.end()) return found->second;
  std::shared_ptr<const render::gl::Texture> texture;
  // Reached from an item's drawSelf and not from build, so pictures are decoded and textures
  // created only for items that get drawn.
  if (std::optional<Bitmap> picture = previews_(fileName))
    texture = std::make_shared<render::gl::Texture>(
        render::gl::Texture::fromBitmap(*picture, render::gl::TextureFilter::Linear));
  previewCache_.emplace(fileName, texture);
  return texture;
}

// Another call points list_ and filterLabel_ at the new view's widgets. filter_ is kept, so the
// new list is narrowed as before.
std::unique_ptr<gui::Widget> MapListScreen::build(gui::Size logical) {
  logical_ = logical;
  const float width = static_cast<float>(logical.width), height = static_cast<float>(logical.height);
  auto view = std::make_unique<gui::Widget>("screen", "map-list");
  view->add<gui::Label>("title", texts_.title, gui::LabelStyle().sized(28).bold())
      .setRect({kMargin, 28, width - 2 * kMargin, 36});
  view->add<gui::Label>("subtitle", texts_.subtitle,
                        gui::LabelStyle().sized(15).colored(gui::Theme{}.dimText))
      .setRect({kMargin, 66, width - 2 * kMargin, 20});
  gui::Label& filter = view->add<gui::Label>("filter", "", gui::LabelStyle().sized(15));
  filter.setRect({kMargin, 92, width - 2 * kMargin, 20});
  filterLabel_ = &filter;
  auto& list = view->add<gui::ScrollList>("maps", kItemHeight);
  // Leaves 48 below the list for the footer: at a height of 600 the list is 432 high and ends at
  // 552, and the footer starts at 568.
  list.setRect({kMargin, 120, width - 2 * kMargin, height - 120 - 48});
  list_ = &list;
  view->add<gui::Label>("footer", texts_.footer, gui::LabelStyle().sized(13).colored(gui::Theme{}.dimText))
      .setRect({kMargin, height - 32, width - 2 * kMargin, 18});
  // Must follow both pointer assignments: refilter does nothing without list_ and uses
  // filterLabel_ without a check.
  refilter();
  return view;
}

void MapListScreen::refilter() {
  // Text typed before the first build only changes filter_; build applies it later.
  if (!list_) return;
  auto& list = static_cast<gui::ScrollList&>(*list_);
  list.clearChildren();
  for (const MapEntry& map : maps_) {
    // Matches anywhere in the title: "isl" finds "Two Islands". Only ASCII letters are folded, so
    // others must match in case.
    if (!filter_.empty() &&
        text::toLowerAscii(map.title).find(text::toLowerAscii(filter_)) == std::string::npos)
      continue;
    // The file name is captured by value, so the callbacks do not refer to the loop's map entry.
    list.add<MapItem>(
        map, [this, file = map.fileName] { return preview(file); },
        [this, file = map.fileName] { open_(file); });
  }
  // Covers both an empty map list and a filter that matches nothing.
  if (list.children().empty()) {
    list.add<gui::Label>("no-maps", texts_.noMaps, gui::LabelStyle().sized(16).colored(gui::Theme{}.dimText));
  }
  // Runs after the last child is added, so that the new items or the placeholder get their places.
  list.layout();
  filterLabel_->setText(filter_.empty() ? "" : "\u25B8 " + filter_);
}

void MapListScreen::onText(const std::string& typed) {
  filter_ += typed;
  refilter();
}

bool MapListScreen::onKey(const gui::KeyPress& key) {
  // With an empty filter neither Backspace nor Escape is consumed here. The first Escape thus
  // clears the filter, and a second one returns false to the caller.
  if (key.key == "Backspace" && !filter_.empty()) {
    // Drops the last character, not the last byte.
    std::u32string points = text::utf8ToCodePoints(filter_);
    points.pop_back();
    filter_ = text::codePointsToUtf8(points);
    refilter();
    return true;
  }
  if (key.key == "Escape" && !filter_.empty()) {
    filter_.clear();
    refilter();
    return true;
  }
  return false;
}

}  // namespace veldrun::app
