// Canvas: the 2D layer on the GL layer. Rectangles, RGBA pictures, game art
// through the palette material and text, in logical units that map to the
// target's pixels by a scale and an offset (the interface's letterboxing).
// Quads are gathered and drawn together until the texture or material
// changes; a clip rectangle cuts them on the CPU.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/canvas/fonts.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/quad_mesh.h"

namespace veldrun::render {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
  float right() const { return x + width; }
  float bottom() const { return y + height; }
  bool contains(float px, float py) const { return px >= x && py >= y && px < right() && py < bottom(); }
};

// The overlap of two rectangles (empty when they do not meet).
Rect intersect(const Rect& a, const Rect& b);

class Canvas {
 public:
  // Needs a current GL context; makes its materials.
  Canvas(gl::Device& device, Fonts& fonts);

  // A frame on the bound framebuffer of width × height pixels; a logical
  // point p lands on pixel p × scale + offset.
  void begin(int width, int height, float scale = 1, glm::vec2 offset = {});
  // Draws what is gathered.
  void end();
  float scale() const { return scale_; }

  void fillRect(const Rect& rect, const glm::vec4& color);
  void strokeRect(const Rect& rect, const glm::vec4& color, float thickness = 1);
  // An RGBA texture, or the `source` pixels of it, stretched over `target`.
  void drawImage(const gl::Texture& texture, const Rect& target, const glm::vec4& tint = glm::vec4(1));
  void drawImage(const gl::Texture& texture, const Rect& source, const Rect& target,
                 const glm::vec4& tint = glm::vec4(1));
  // Game art: the `source` pixels of an index texture, coloured by a row of
  // a palette texture.
  void drawArt(const gl::Texture& indices, const gl::Texture& palette, const Rect& source, const Rect& target,
               int paletteRow = 0);

  // One line of text with the top-left of its line box at `at`; `size` is
  // the logical pixel size.
  void drawText(std::string_view text, glm::vec2 at, int size, const glm::vec4& color,
                FontStyle style = FontStyle::Regular);
  float measureText(std::string_view text, int size, FontStyle style = FontStyle::Regular);
  float lineHeight(int size, FontStyle style = FontStyle::Regular);

  // Later drawing is cut to `rect` (and to every clip pushed before it).
  void pushClip(const Rect& rect);
  void popClip();

 private:
  enum class Material { Color, Palette };
  // Switches what the gathered quads are drawn with, drawing them first when it changes.
  void use(Material material, const gl::Texture* texture, const gl::Texture* palette = nullptr, int row = 0);
  void flush();
  // A quad in pixels with its texture rectangle in [0, 1], cut to the clip.
  void addQuad(Rect pixels, gl::UvRect uv, const glm::vec4& color);
  Rect toPixels(const Rect& logical) const;
  int pixelSize(int logicalSize) const;

  gl::Device& device_;
  Fonts& fonts_;
  gl::ColorMaterial colorMaterial_;
  gl::PaletteMaterial paletteMaterial_;
  gl::QuadBatch batch_;
  int width_ = 0;
  int height_ = 0;
  float scale_ = 1;
  glm::vec2 offset_{0};
  glm::mat4 projection_{1};
  std::vector<Rect> clips_;  // in pixels, each already cut to the one before

  Material material_ = Material::Color;
  const gl::Texture* texture_ = nullptr;
  const gl::Texture* palette_ = nullptr;
  int paletteRow_ = 0;
};

}  // namespace veldrun::render
