// The ground: every map cell's picture (its tile's cell, with the extra
// image that rises above the diamond) packed once into one atlas and drawn
// as one mesh, back to front, lit per cell through the vertex multiplier so
// that a change of light rewrites multipliers and never geometry.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/lighting/lighting.h"
#include "engine/render/map/map_cells.h"
#include "engine/render/map/screen_rows.h"
#include "engine/render/sprites/texture_atlas.h"

namespace veldrun::render {

class TileLayer {
 public:
  // Draws the pictures and lays out the quads (no GL yet). Cells whose
  // picture cannot be drawn are left out with a warning.
  TileLayer(const MapCells& cells, const Lighting& lighting, int maxTextureSide);

  size_t pictureCount() const { return pictureCount_; }
  const TextureAtlas& atlas() const { return atlas_; }
  // Rewrites the light of the given cells (every cell when `change.everything`).
  void updateLighting(const LightingChange& change);
  // One draw of the cells that may show on `rows`: the atlas through the
  // iso palette, alpha test 0.5, no depth.
  void draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
            const gl::Texture& isoPalette, const RowRange& rows);

 private:
  std::array<float, 4> lightOf(const MapCell& cell) const;

  const MapCells& cells_;
  const Lighting& lighting_;
  size_t pictureCount_ = 0;
  TextureAtlas atlas_;
  std::vector<gl::SpriteQuad> quads_;  // one per cell, in the cells' order
  RowIndex rows_;
  std::optional<gl::Texture> texture_;
  std::optional<gl::QuadMesh> mesh_;
};

}  // namespace veldrun::render
