/*
 * Creates a GL buffer object and fills it, whole or in part. An upload allocates the storage and
 * records its byte count in size_; update checks its range against that count, so data can only be
 * rewritten after an upload has made room for it. Both leave the buffer bound to its target.
 */
#include "engine/render/gl/buffer.h"

#include <epoxy/gl.h>

#include "engine/render/gl/render_error.h"

namespace veldrun::render::gl {

namespace {

GLenum glTarget(BufferTarget target) {
  return target == BufferTarget::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

GLenum glUsage(BufferUsage usage) {
  switch (usage) {
    case BufferUsage::Static:
      return GL_STATIC_DRAW;
    case BufferUsage::Dynamic:
      return GL_DYNAMIC_DRAW;
    case BufferUsage::Stream:
      return GL_STREAM_DRAW;
  }
  return GL_STATIC_DRAW;
}

GLuint makeBuffer() {
  GLuint name = 0;
  glGenBuffers(1, &name);
  if (name == 0) throw RenderError("Could not make a GL buffer");
  return name;
}

}  // namespace

Buffer::Buffer(BufferTarget target) : target_(target), buffer_(makeBuffer()) {}

// Index buffers are bound without a vertex array so that uploading never
// changes the element buffer of whichever vertex array happens to be bound.
void Buffer::upload(std::span<const std::byte> bytes, BufferUsage usage) {
  if (target_ == BufferTarget::Index) glBindVertexArray(0);
  glBindBuffer(glTarget(target_), buffer_.get());
  glBufferData(glTarget(target_), static_cast<GLsizeiptr>(bytes.size()), bytes.data(), glUsage(usage));
  size_ = bytes.size();
}

void Buffer::update(size_t offset, std::span<const std::byte> bytes) {
  // The first test keeps size_ - offset from wrapping below zero, and comparing lengths avoids an
  // overflowing offset + length. With size_ 100 and offset 90, 10 bytes pass and 11 throw.
  if (offset > size_ || bytes.size() > size_ - offset)
    throw RenderError("Buffer update past the end of the buffer");
  // An empty span at offset == size_ is valid and leaves the GL bindings untouched.
  if (bytes.empty()) return;
  if (target_ == BufferTarget::Index) glBindVertexArray(0);
  glBindBuffer(glTarget(target_), buffer_.get());
  glBufferSubData(glTarget(target_), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                  bytes.data());
}

}  // namespace veldrun::render::gl
