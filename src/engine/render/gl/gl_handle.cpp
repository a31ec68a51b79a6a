/*
 * Wraps the GL delete calls in functions of one signature, so that GlHandle can take them as
 * template arguments. The context that owns the object must be current.
 */
#include "engine/render/gl/gl_handle.h"

#include <epoxy/gl.h>

namespace veldrun::render::gl {

void deleteBuffer(uint32_t name) {
  glDeleteBuffers(1, &name);
}
void deleteVertexArray(uint32_t name) {
  glDeleteVertexArrays(1, &name);
}
void deleteTexture(uint32_t name) {
  glDeleteTextures(1, &name);
}
void deleteFramebuffer(uint32_t name) {
  glDeleteFramebuffers(1, &name);
}
void deleteRenderbuffer(uint32_t name) {
  glDeleteRenderbuffers(1, &name);
}
void deleteProgram(uint32_t name) {
  glDeleteProgram(name);
}

}  // namespace veldrun::render::gl
