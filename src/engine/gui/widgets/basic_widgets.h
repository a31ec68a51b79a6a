// The plain widgets: a filled panel, a line or paragraph of text, a button,
// and a picture.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/gui/widgets/widget.h"
#include "engine/render/gl/texture.h"

namespace veldrun::gui {

class Panel : public Widget {
 public:
  explicit Panel(std::string id = {}, std::optional<glm::vec4> fill = std::nullopt, bool border = false)
      : Widget("panel", std::move(id)), fill_(fill), border_(border) {}

 protected:
  void drawSelf(DrawContext& context) const override;

 private:
  std::optional<glm::vec4> fill_;  // none: the theme's panel colour
  bool border_;
};

enum class TextAlign { Left, Center };

struct LabelStyle {
  int size = 0;  // 0: the theme's text size
  std::optional<glm::vec4> color;
  render::FontStyle font = render::FontStyle::Regular;
  TextAlign align = TextAlign::Left;
  bool wrap = false;  // break into lines at spaces (and "\n") to the width

  LabelStyle& sized(int pixels) { return size = pixels, *this; }
  LabelStyle& colored(const glm::vec4& rgba) { return color = rgba, *this; }
  LabelStyle& bold() { return font = render::FontStyle::Bold, *this; }
  LabelStyle& centred() { return align = TextAlign::Center, *this; }
  LabelStyle& wrapped() { return wrap = true, *this; }
};

class Label : public Widget {
 public:
  Label(std::string id, std::string text, LabelStyle style = {})
      : Widget("label", std::move(id)), text_(std::move(text)), style_(style) {}
  std::string text() const override { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 protected:
  void drawSelf(DrawContext& context) const override;

 private:
  std::string text_;
  LabelStyle style_;
};

class Button : public Widget {
 public:
  Button(std::string id, std::string label, std::function<void()> onClick)
      : Widget("button", std::move(id)), label_(std::move(label)), onClick_(std::move(onClick)) {}
  std::string text() const override { return label_; }
  bool takesPointer() const override { return enabled(); }
  void onClick() override {
    if (onClick_) onClick_();
  }

 protected:
  void drawSelf(DrawContext& context) const override;

 private:
  std::string label_;
  std::function<void()> onClick_;
};

// A picture fitted into the rectangle with its shape kept, centred.
class Picture : public Widget {
 public:
  Picture(std::string id, std::shared_ptr<const render::gl::Texture> texture)
      : Widget("picture", std::move(id)), texture_(std::move(texture)) {}

 protected:
  void drawSelf(DrawContext& context) const override;

 private:
  std::shared_ptr<const render::gl::Texture> texture_;
};

// Where a w × h picture goes inside `box`: as large as fits, shape kept, centred.
Rect fitInside(const Rect& box, float width, float height);

// `text` broken at spaces and line breaks into lines no wider than `width`
// (a word wider than that stands on a line of its own).
std::vector<std::string> wrapText(render::Canvas& canvas, std::string_view text, int size, float width);

}  // namespace veldrun::gui
