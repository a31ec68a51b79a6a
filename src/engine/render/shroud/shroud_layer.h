// The shroud over unexplored ground: one flat picture per shroud cell, its
// frame chosen from which neighbours are unexplored (solid over unexplored
// cells, fading at the edges of explored ground), drawn as one mesh that
// multiplies the scene below it. Changing a cell's frame only rewrites its
// texture coordinates.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/map/map_cells.h"
#include "engine/render/map/screen_rows.h"
#include "engine/render/shroud/shroud_view.h"
#include "engine/render/sprites/texture_atlas.h"

namespace veldrun::render {

// The shroud's palette: 0 and 1 black, i ≥ 2 the grey min(255, (i − 2) / 125 × 255).
Palette shroudPalette();

// The frame of a shroud cell: 15 over an unexplored cell, else the one for
// its unexplored neighbours.
int shroudCellFrame(const ShroudView& shroud, int sx, int sy);

class ShroudLayer {
 public:
  // `frames` is the shroud's SHP file (47 frames; a shorter file falls back
  // to each frame's edge frame, then to the solid one).
  ShroudLayer(const MapCells& cells, const ShroudView& shroud, const ShpFile& frames, int maxTextureSide);

  int frameAt(int sx, int sy) const;
  // Re-frames every cell when the shroud changed since the last look.
  void update();
  // One draw of the cells on `rows` (multiplying is the same in any order).
  void draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
            const gl::Texture& shroudPalette, const RowRange& rows);

 private:
  void reframe(size_t slot);
  struct Slot;
  gl::SpriteQuad cellQuad(const Slot& slot) const;

  const ShroudView& shroud_;
  TextureAtlas atlas_;
  std::vector<gl::UvRect> frameUvs_;  // by frame number
  struct Slot {
    int sx, sy;
    int frame;
  };
  std::vector<Slot> slots_;
  std::vector<int> slotOf_;  // by shroud cell, −1 for cells over nothing
  std::vector<gl::SpriteQuad> quads_;
  RowIndex rows_;
  uint64_t seenRevision_ = 0;
  std::optional<gl::Texture> texture_;
  std::optional<gl::QuadMesh> mesh_;
};

}  // namespace veldrun::render
