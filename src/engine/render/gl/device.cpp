/*
 * Issues draws and clears, and remembers the last blend and depth state so that apply can skip GL
 * calls when nothing changed. The clears switch depth writes on behind that remembered state, so
 * they mark it unknown and the next apply sends everything again. A draw uses whatever state,
 * program and textures were set before it, and adds to the frame's counters.
 */
#include "engine/render/gl/device.h"

#include <epoxy/gl.h>

#include <fmt/format.h>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

void applyBlend(BlendMode mode) {
  if (mode == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  switch (mode) {
    case BlendMode::Alpha:
      // Alpha has its own source factor of one: drawing alpha 0.5 over a target with alpha 0
      // leaves 0.5, where the colour factor would leave 0.25.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::PremultipliedAlpha:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Multiply:
      // The alpha factors zero and one keep the destination's alpha; only colour is multiplied.
      glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Additive:
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Opaque:
      break;
  }
}

}  // namespace

Device::Device() {
  GLint major = 0, minor = 0, mask = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
  if (major < 3 || (major == 3 && minor < 3))
    throw RenderError(fmt::format("OpenGL 3.3 is needed; the context offers {}.{}", major, minor));
  if (const GLubyte* name = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(name);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide_);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // Less-or-equal lets a later fragment at the same depth replace an earlier one, so draw order
  // decides between coplanar quads.
  glDepthFunc(GL_LEQUAL);
}

void Device::setViewport(int x, int y, int width, int height) {
  glViewport(x, y, width, height);
}

void Device::clear(const glm::vec4& color, bool depth) {
  glClearColor(color.r, color.g, color.b, color.a);
  // glClear obeys the depth mask, so after a state without depth writes the depth buffer would
  // otherwise keep its old values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  stateKnown_ = false;
}

void Device::clearDepth() {
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  stateKnown_ = false;
}

void Device::apply(const DrawState& state) {
  if (stateKnown_ && state == state_) return;
  applyBlend(state.blend);
  if (state.depthTest) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
  state_ = state;
  stateKnown_ = true;
}

void Device::draw(const VertexArray& vertices, Primitive primitive, size_t count, size_t first,
                  int instances) {
  if (count == 0 || instances < 1) return;
  vertices.bind();
  const GLenum mode = primitive == Primitive::Triangles ? GL_TRIANGLES : GL_LINES;
  if (vertices.indexed()) {
    // With an index buffer in the vertex array, this pointer argument is a byte offset into it:
    // first = 6 becomes 24.
    const void* offset = reinterpret_cast<const void*>(first * sizeof(uint32_t));
    glDrawElementsInstanced(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset, instances);
  } else {
    glDrawArraysInstanced(mode, static_cast<GLint>(first), static_cast<GLsizei>(count), instances);
  }
  ++stats_.drawCalls;
  // Three indices or vertices make a triangle, so a count of 12 with 3 instances adds 12. Lines
  // add to the draw calls only.
  if (primitive == Primitive::Triangles) stats_.triangles += count / 3 * static_cast<uint64_t>(instances);
}

}  // namespace veldrun::render::gl
