/*
 * Holds the shaders for palette art and RGBA pictures and prepares GL for drawing with them. The
 * constructors assign sampler units once, since a program keeps its uniform values. A call to use
 * checks the textures, binds program and textures, and sends the values that vary per draw; the
 * caller then issues the draw. Both materials share one vertex shader and the same defaults for
 * inputs a mesh does not supply.
 */
#include "engine/render/gl/materials.h"

#include <epoxy/gl.h>

#include "engine/render/gl/render_error.h"
#include "engine/render/gl/sprite_vertex.h"

namespace veldrun::render::gl {

namespace {

// The instance offset is added before the transform, so it is in the mesh's space. The palette row
// is flat because a row number must not be interpolated across a triangle.
constexpr const char* kSpriteVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colorMultiplier;
layout(location = 3) in float paletteRow;
layout(location = 4) in vec3 instanceOffset;
uniform mat4 transform;
out vec2 vUv;
out vec4 vMultiplier;
flat out float vPaletteRow;
void main() {
  gl_Position = transform * vec4(position + instanceOffset, 1.0);
  vUv = uv;
  vMultiplier = colorMultiplier;
  vPaletteRow = paletteRow;
}
)";

constexpr const char* kPaletteFragmentShader = R"(#version 330 core
uniform sampler2D indexTexture;
uniform sampler2D paletteTexture;
uniform int paletteRow;
uniform vec3 extraLight;
uniform float opacity;
uniform float alphaTest;
in vec2 vUv;
in vec4 vMultiplier;
flat in float vPaletteRow;
out vec4 fragColor;
void main() {
  int index = int(texture(indexTexture, vUv).r * 255.0 + 0.5);
  int row = vPaletteRow >= 0.0 ? int(vPaletteRow + 0.5) : paletteRow;
  vec4 color = texelFetch(paletteTexture, ivec2(index, row), 0);
  color.a = clamp(color.a * opacity, 0.0, 1.0);
  color.rgb = clamp(color.rgb + extraLight * color.rgb, 0.0, 1.0);
  color = clamp(color * vMultiplier, 0.0, 1.0);
  if (color.a <= 0.0 || color.a < alphaTest) discard;
  fragColor = color;
}
)";

constexpr const char* kColorFragmentShader = R"(#version 330 core
uniform sampler2D colorTexture;
in vec2 vUv;
in vec4 vMultiplier;
out vec4 fragColor;
void main() {
  fragColor = clamp(texture(colorTexture, vUv) * vMultiplier, 0.0, 1.0);
}
)";

// What the shader inputs read when the mesh gives no buffer for them.
void setSpriteInputDefaults() {
  // These values are context state, not part of a vertex array, and count only where an input has
  // no enabled array. A multiplier of 1 changes nothing, and row -1 makes the palette shader fall
  // back to its paletteRow uniform.
  glVertexAttrib4f(sprite_input::kColorMultiplier, 1, 1, 1, 1);
  glVertexAttrib1f(sprite_input::kPaletteRow, -1);
  glVertexAttrib3f(sprite_input::kInstanceOffset, 0, 0, 0);
}

// Bytes of 255 sample as 1.0, so multiplying by this texture leaves the vertex colour alone.
Texture whitePixel() {
  Bitmap white(1, 1, PixelFormat::Rgba);
  for (uint8_t& byte : white.data()) byte = 255;
  return Texture::fromBitmap(white);
}

}  // namespace

PaletteMaterial::PaletteMaterial()
    : program_("the palette material", kSpriteVertexShader, kPaletteFragmentShader) {
  program_.set("indexTexture", 0);
  program_.set("paletteTexture", 1);
}

void PaletteMaterial::use(const PaletteDraw& draw) const {
  // Both checks come before any GL call, so a throw leaves the bound program and textures as they
  // were.
  if (!draw.indexTexture || draw.indexTexture->format() != TextureFormat::Index8)
    throw RenderError("The palette material needs a single-channel index texture");
  if (!draw.paletteTexture || draw.paletteTexture->format() != TextureFormat::Rgba8)
    throw RenderError("The palette material needs an RGBA palette texture");
  program_.use();
  draw.indexTexture->bind(0);
  draw.paletteTexture->bind(1);
  program_.set("transform", draw.transform);
  program_.set("paletteRow", draw.paletteRow);
  program_.set("extraLight", draw.extraLight);
  program_.set("opacity", draw.opacity);
  program_.set("alphaTest", draw.alphaTest);
  setSpriteInputDefaults();
}

ColorMaterial::ColorMaterial()
    : program_("the colour material", kSpriteVertexShader, kColorFragmentShader), white_(whitePixel()) {
  program_.set("colorTexture", 0);
}

void ColorMaterial::use(const ColorDraw& draw) const {
  if (draw.texture && draw.texture->format() != TextureFormat::Rgba8)
    throw RenderError("The colour material needs an RGBA texture");
  program_.use();
  (draw.texture ? *draw.texture : white_).bind(0);
  program_.set("transform", draw.transform);
  setSpriteInputDefaults();
}

}  // namespace veldrun::render::gl
