/*
 * Draws the plain widgets from their rectangle, their own settings and the theme, which is read at
 * each draw. Two helpers do the geometry: wrapText() breaks text into lines by measuring on the
 * canvas, and fitInside() scales a picture into a box. Wrapped labels call wrapText() again
 * whenever they are drawn, so a new text or width needs no other step.
 */
#include "engine/gui/widgets/basic_widgets.h"

#include <algorithm>

namespace veldrun::gui {

void Panel::drawSelf(DrawContext& context) const {
  context.canvas.fillRect(rect(), fill_.value_or(context.theme.panel));
  if (border_) context.canvas.strokeRect(rect(), context.theme.panelBorder, 2);
}

std::vector<std::string> wrapText(render::Canvas& canvas, std::string_view text, int size, float width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // "<=" gives an empty text one empty line, and "a\n" a second, empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t word = 0;
    while (word <= paragraph.size()) {
      size_t space = paragraph.find(' ', word);
      if (space == std::string_view::npos) space = paragraph.size();
      const std::string_view next = paragraph.substr(word, space - word);
      // Splitting at single spaces keeps repeated spaces inside a line, but leading ones vanish
      // because the line is still empty.
      const std::string candidate = line.empty() ? std::string(next) : line + " " + std::string(next);
      // At 10 pixels a character and a width of 100, "hello world foo" breaks before "world" (110)
      // and then keeps "world foo" (90). The test for an empty line stops a word that is too wide
      // from leaving a blank line above it.
      if (!line.empty() && canvas.measureText(candidate, size) > width) {
        lines.push_back(line);
        line = std::string(next);
      } else {
        line = candidate;
      }
      word = space + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void Label::drawSelf(DrawContext& context) const {
  render::Canvas& canvas = context.canvas;
  const int size = style_.size > 0 ? style_.size : context.theme.textSize;
  const glm::vec4 color = style_.color.value_or(context.theme.text);
  const float lineHeight = canvas.lineHeight(size, style_.font);
  const std::vector<std::string> lines =
      style_.wrap ? wrapText(canvas, text_, size, rect().width) : std::vector<std::string>{text_};
  float y = rect().y;
  for (const std::string& line : lines) {
    float x = rect().x;
    // A line wider than the rectangle sticks out equally on both sides.
    if (style_.align == TextAlign::Center)
      x += (rect().width - canvas.measureText(line, size, style_.font)) / 2;
    canvas.drawText(line, {x, y}, size, color, style_.font);
    y += lineHeight;
  }
}

void Button::drawSelf(DrawContext& context) const {
  const Theme& theme = context.theme;
  // The order matters: a pressed button is normally hovered too, so testing hover first would hide
  // the pressed colour.
  const glm::vec4 face = !enabled()  ? theme.disabled
                         : pressed() ? theme.buttonPressed
                         : hovered() ? theme.buttonHover
                                     : theme.button;
  context.canvas.fillRect(rect(), face);
  context.canvas.strokeRect(rect(), hovered() && enabled() ? theme.accent : theme.panelBorder, 1);
  const float width = context.canvas.measureText(label_, theme.textSize);
  const float height = context.canvas.lineHeight(theme.textSize);
  context.canvas.drawText(label_,
                          {rect().x + (rect().width - width) / 2, rect().y + (rect().height - height) / 2},
                          theme.textSize, enabled() ? theme.text : theme.dimText);
}

Rect fitInside(const Rect& box, float width, float height) {
  // Avoids dividing by zero for an empty picture.
  if (width <= 0 || height <= 0) return {box.x, box.y, 0, 0};
  // The smaller ratio makes both sides fit, enlarging too if there is room. A 200 × 100 picture in
  // a 100 × 100 box gets 0.5, so it covers 100 × 50, 25 below the top.
  const float scale = std::min(box.width / width, box.height / height);
  const float w = width * scale, h = height * scale;
  return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

void Picture::drawSelf(DrawContext& context) const {
  if (!texture_) return;
  context.canvas.drawImage(*texture_, fitInside(rect(), static_cast<float>(texture_->width()),
                                                static_cast<float>(texture_->height())));
}

}  // namespace veldrun::gui
