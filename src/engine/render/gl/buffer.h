// GPU buffers of vertex or index data.
#pragma once

#include <cstddef>
#include <span>

#include "engine/render/gl/gl_handle.h"

namespace veldrun::render::gl {

enum class BufferTarget { Vertex, Index };
// How often the contents change: never, now and then, every frame.
enum class BufferUsage { Static, Dynamic, Stream };

class Buffer {
 public:
  explicit Buffer(BufferTarget target);

  BufferTarget target() const { return target_; }
  uint32_t id() const { return buffer_.get(); }
  size_t size() const { return size_; }

  // Replaces the whole contents (and size).
  void upload(std::span<const std::byte> bytes, BufferUsage usage);
  // Rewrites part of it; throws RenderError past the end.
  void update(size_t offset, std::span<const std::byte> bytes);

  template <class T>
  void upload(std::span<const T> items, BufferUsage usage) {
    upload(std::as_bytes(items), usage);
  }
  template <class T>
  void update(size_t firstItem, std::span<const T> items) {
    update(firstItem * sizeof(T), std::as_bytes(items));
  }

 private:
  BufferTarget target_;
  GlHandle<deleteBuffer> buffer_;
  size_t size_ = 0;
};

}  // namespace veldrun::render::gl
