/*
 * Keeps quads in CPU memory and brings the GPU buffers up to date just before drawing. Edits widen
 * one range of changed slots; upload sends that range, or everything when the quad count differs
 * from the last upload, and then empties it. QuadBatch fills such a mesh from slot 0 and rewinds
 * its count after a flush, keeping the slots for reuse.
 */
#include "engine/render/gl/quad_mesh.h"

#include <algorithm>

namespace veldrun::render::gl {

QuadMesh::QuadMesh(size_t quads, BufferUsage usage) : usage_(usage), quads_(quads) {
  const auto attributes = spriteVertexAttributes();
  array_.attach(vertices_, attributes);
  array_.setIndices(indices_);
}

// A new size goes up whole at the next draw (see upload).
void QuadMesh::resize(size_t quads) {
  quads_.resize(quads);
  // Cuts the changed range to the slots that remain: shrinking to 4 with [6, 9) pending gives [4,
  // 4), which is empty.
  dirtyEnd_ = std::min(dirtyEnd_, quads);
  dirtyBegin_ = std::min(dirtyBegin_, dirtyEnd_);
}

SpriteQuad& QuadMesh::edit(size_t slot) {
  // Equal ends mean nothing is pending. Otherwise the range grows to cover the slot: editing 2 and
  // then 7 gives [2, 8), so the slots between go up too.
  if (dirtyBegin_ == dirtyEnd_) {
    dirtyBegin_ = slot;
    dirtyEnd_ = slot + 1;
  } else {
    dirtyBegin_ = std::min(dirtyBegin_, slot);
    dirtyEnd_ = std::max(dirtyEnd_, slot + 1);
  }
  return quads_[slot];
}

void QuadMesh::upload() {
  if (quads_.size() != uploadedQuads_) {
    // A new size: everything goes up again, with the index pattern for it.
    std::vector<uint32_t> indices;
    indices.reserve(quads_.size() * 6);
    for (uint32_t q = 0; q < quads_.size(); ++q) {
      const uint32_t base = q * 4;
      // Two triangles share the edge between corners 1 and 2, so four vertices serve six indices.
      // Quad 1 starts at vertex 4 and gets 4, 5, 6, 6, 5, 7.
      for (uint32_t corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(base + corner);
    }
    indices_.upload(std::span<const uint32_t>(indices), BufferUsage::Static);
    vertices_.upload(std::span<const SpriteQuad>(quads_), usage_);
    uploadedQuads_ = quads_.size();
  } else if (dirtyBegin_ < dirtyEnd_) {
    vertices_.update(dirtyBegin_,
                     std::span<const SpriteQuad>(quads_).subspan(dirtyBegin_, dirtyEnd_ - dirtyBegin_));
  }
  dirtyBegin_ = dirtyEnd_ = 0;
}

void QuadMesh::draw(Device& device, size_t first, size_t count) {
  upload();
  if (first >= quads_.size()) return;
  // Limits the default SIZE_MAX to the quads after first; the check above keeps the subtraction
  // from wrapping.
  count = std::min(count, quads_.size() - first);
  device.draw(array_, Primitive::Triangles, count * 6, first * 6);
}

void QuadBatch::add(const SpriteQuad& quad) {
  // Capacity goes 0, 64, 128 and so on, so slots past count_ may be empty or left from an earlier
  // batch; flush draws only the first count_.
  if (count_ == mesh_.size()) mesh_.resize(std::max<size_t>(64, mesh_.size() * 2));
  mesh_.set(count_++, quad);
}

void QuadBatch::flush(Device& device) {
  mesh_.draw(device, 0, count_);
  count_ = 0;
}

}  // namespace veldrun::render::gl
