// A mesh of quads in fixed slots: each slot is one SpriteQuad that can be
// rewritten on its own (a cell's light, a sprite's frame); only the changed
// range goes up to the GPU before the next draw. Meshes that are built once
// (the ground) and meshes filled anew every frame (2D pictures) are both this.
#pragma once

#include <span>
#include <vector>

#include "engine/render/gl/buffer.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/sprite_vertex.h"
#include "engine/render/gl/vertex_array.h"

namespace veldrun::render::gl {

class QuadMesh {
 public:
  explicit QuadMesh(size_t quads = 0, BufferUsage usage = BufferUsage::Dynamic);

  size_t size() const { return quads_.size(); }
  // Grows or shrinks, keeping the quads that remain; new slots are empty.
  void resize(size_t quads);
  const SpriteQuad& quad(size_t slot) const { return quads_[slot]; }
  // The slot to rewrite; it is uploaded before the next draw.
  SpriteQuad& edit(size_t slot);
  void set(size_t slot, const SpriteQuad& quad) { edit(slot) = quad; }

  // Draws `count` quads from `first` (all of them by default) with the bound material.
  void draw(Device& device, size_t first = 0, size_t count = SIZE_MAX);
  // The vertex array, for adding per-instance buffers to it.
  VertexArray& vertexArray() { return array_; }

 private:
  void upload();

  BufferUsage usage_;
  std::vector<SpriteQuad> quads_;
  Buffer vertices_{BufferTarget::Vertex};
  Buffer indices_{BufferTarget::Index};
  VertexArray array_;
  size_t uploadedQuads_ = 0;  // how many the GPU buffers hold
  size_t dirtyBegin_ = 0;     // changed slots [begin, end)
  size_t dirtyEnd_ = 0;
};

// Quads gathered one by one and drawn together (one upload, one draw):
// pictures and text of a 2D layer, markers, outlines.
class QuadBatch {
 public:
  void add(const SpriteQuad& quad);
  size_t size() const { return count_; }
  // Draws what was added with the bound material and starts over.
  void flush(Device& device);

 private:
  QuadMesh mesh_{0, BufferUsage::Stream};
  size_t count_ = 0;
};

}  // namespace veldrun::render::gl
