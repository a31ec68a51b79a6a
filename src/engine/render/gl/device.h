// The one place drawing is issued: the blend and depth state of each draw,
// clearing, viewports, and the counts of what a frame drew. It needs a
// current OpenGL 3.3 core context (the window's or an offscreen one).
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/gl/vertex_array.h"

namespace veldrun::render::gl {

enum class BlendMode {
  Opaque,              // replace
  Alpha,               // source over, straight alpha
  PremultipliedAlpha,  // source over, colour already multiplied by alpha
  Multiply,            // destination × source colour (shroud)
  Additive,            // destination + source colour
};

struct DrawState {
  BlendMode blend = BlendMode::Opaque;
  bool depthTest = false;
  bool depthWrite = false;
  bool operator==(const DrawState&) const = default;
};

enum class Primitive { Triangles, Lines };

// What was drawn since the last reset.
struct DrawStats {
  uint64_t drawCalls = 0;
  uint64_t triangles = 0;  // counting every instance
};

class Device {
 public:
  // Throws RenderError when the current context is older than 3.3 core.
  Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const std::string& rendererName() const { return renderer_; }
  // GL 3.3 always has instanced arrays; kept as a question for callers
  // that choose a drawing path by it.
  bool supportsInstancing() const { return true; }
  int maxTextureSide() const { return maxTextureSide_; }

  void setViewport(int x, int y, int width, int height);
  // Clears colour (and depth) of the bound framebuffer inside the viewport.
  void clear(const glm::vec4& color, bool depth = true);
  void clearDepth();
  void apply(const DrawState& state);

  // Draws `count` indices (or vertices, for arrays without indices) from
  // `first` with the program and textures that are bound; `instances` > 1
  // draws that many instances.
  void draw(const VertexArray& vertices, Primitive primitive, size_t count, size_t first = 0,
            int instances = 1);

  const DrawStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  std::string renderer_;
  int maxTextureSide_ = 0;
  DrawState state_;
  bool stateKnown_ = false;
  DrawStats stats_;
};

}  // namespace veldrun::render::gl
