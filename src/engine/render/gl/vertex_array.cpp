/*
 * Records in a GL vertex array where shader inputs read their data and which index buffer goes
 * with them. Both setters bind the array, change it and unbind it again, so later buffer binds
 * elsewhere cannot alter it by accident; bind leaves it current for drawing.
 */
#include "engine/render/gl/vertex_array.h"

#include <epoxy/gl.h>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

GLuint makeVertexArray() {
  GLuint name = 0;
  glGenVertexArrays(1, &name);
  if (name == 0) throw RenderError("Could not make a GL vertex array");
  return name;
}

GLenum glType(AttributeType type) {
  switch (type) {
    case AttributeType::Float:
      return GL_FLOAT;
    case AttributeType::UnsignedByte:
      return GL_UNSIGNED_BYTE;
    case AttributeType::UnsignedShort:
      return GL_UNSIGNED_SHORT;
  }
  // Reached only by a value outside the enum.
  return GL_FLOAT;
}

}  // namespace

VertexArray::VertexArray() : array_(makeVertexArray()) {}

void VertexArray::attach(const Buffer& vertices, std::span<const VertexAttribute> attributes) {
  if (vertices.target() != BufferTarget::Vertex) throw RenderError("Vertex attributes need a vertex buffer");
  glBindVertexArray(array_.get());
  // glVertexAttribPointer stores the buffer bound here with each attribute, so this bind has to
  // come first.
  glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, glType(a.type), a.normalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(a.stride), reinterpret_cast<const void*>(a.offset));
    // A divisor of 1 steps the attribute once per instance, 0 once per vertex.
    glVertexAttribDivisor(a.location, a.perInstance ? 1 : 0);
  }
  glBindVertexArray(0);
}

void VertexArray::setIndices(const Buffer& indices) {
  if (indices.target() != BufferTarget::Index) throw RenderError("Indices need an index buffer");
  glBindVertexArray(array_.get());
  // The index buffer binding belongs to the bound vertex array, so the array must be bound before
  // it and unbound after it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
  glBindVertexArray(0);
  indexed_ = true;
}

void VertexArray::bind() const {
  glBindVertexArray(array_.get());
}

}  // namespace veldrun::render::gl
