// The shading of everything drawn: game art through the palette material
// (an index texture looked up in a palette texture, then lit), and RGBA
// pictures made on the CPU (minimap, text, interface) through the colour
// material. Both read SpriteVertex meshes and take a transform from the
// mesh's space to clip space (a camera, or a pixel projection for 2D).
#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl/shader_program.h"
#include "engine/render/gl/texture.h"

namespace veldrun::render::gl {

// Alpha tests of separate and batched sprites.
inline constexpr float kSpriteAlphaTest = 0.5f;
inline constexpr float kBatchedSpriteAlphaTest = 0.05f;

struct PaletteDraw {
  const Texture* indexTexture = nullptr;    // Index8
  const Texture* paletteTexture = nullptr;  // Rgba8, 256 × rows
  glm::mat4 transform{1.0f};
  int paletteRow = 0;  // used by vertices whose own row is negative
  glm::vec3 extraLight{0.0f};
  float opacity = 1.0f;
  float alphaTest = kSpriteAlphaTest;
};

// Per fragment: index = the index texture's value; colour = the palette's
// entry at (index, row), its alpha × opacity; colour += extra light ×
// colour; × the vertex's multiplier; discarded below the alpha test (index 0
// has alpha 0 in every palette texture). No colour-space conversion: light
// works on the palette's stored bytes.
class PaletteMaterial {
 public:
  PaletteMaterial();
  // Binds the program, the two textures (units 0 and 1) and the uniforms.
  void use(const PaletteDraw& draw) const;

 private:
  ShaderProgram program_;
};

struct ColorDraw {
  const Texture* texture = nullptr;  // Rgba8; null draws the vertex colours alone
  glm::mat4 transform{1.0f};
};

// Per fragment: the texture's colour × the vertex's multiplier.
class ColorMaterial {
 public:
  ColorMaterial();
  void use(const ColorDraw& draw) const;

 private:
  ShaderProgram program_;
  Texture white_;
};

}  // namespace veldrun::render::gl
