// A vertex array: which buffers feed which shader inputs, per vertex or per
// instance, and the index buffer.
#pragma once

#include <cstddef>
#include <span>

#include "engine/render/gl/buffer.h"
#include "engine/render/gl/gl_handle.h"

namespace veldrun::render::gl {

enum class AttributeType { Float, UnsignedByte, UnsignedShort };

struct VertexAttribute {
  uint32_t location = 0;  // the shader input's layout location
  int components = 4;     // 1..4
  AttributeType type = AttributeType::Float;
  bool normalized = false;  // integer types read as 0..1
  size_t stride = 0;
  size_t offset = 0;
  bool perInstance = false;  // advances once per instance instead of per vertex
};

class VertexArray {
 public:
  VertexArray();

  uint32_t id() const { return array_.get(); }
  // The buffers must outlive the array's use.
  void attach(const Buffer& vertices, std::span<const VertexAttribute> attributes);
  void setIndices(const Buffer& indices);
  bool indexed() const { return indexed_; }
  void bind() const;

 private:
  GlHandle<deleteVertexArray> array_;
  bool indexed_ = false;
};

}  // namespace veldrun::render::gl
