// A batched layer of the map's static decorations (terrain objects,
// overlays or smudges): every sprite of the layer in one mesh over one atlas
// of all their frames, each sprite reading its own row of a stacked palette
// texture, sorted back to front; their shadows in a second mesh, black at
// half opacity. A sprite's frame or light changes by rewriting its quad.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/palette_textures.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/lighting/lighting.h"
#include "engine/render/map/map_cells.h"
#include "engine/render/map/map_sprite_art.h"
#include "engine/render/map/screen_rows.h"
#include "engine/render/sprites/texture_atlas.h"

namespace veldrun::render {

struct MapSprite {
  std::string type;  // rules name
  MapPoint cell;
  int frame = 0;
};

class MapSpriteLayer {
 public:
  struct Style {
    std::string name;  // for messages
    rules::ObjectType kind = rules::ObjectType::Terrain;
    gl::DrawState state;
  };

  // Sprites whose type has no art are left out (warned once per type).
  MapSpriteLayer(Style style, const std::vector<MapSprite>& sprites, MapSpriteArtLookup& art,
                 const MapCells& cells, const Lighting& lighting, int maxTextureSide);

  size_t size() const { return sprites_.size(); }
  // By the index of the sprite in the list the layer was made from; −1 for one left out.
  int getObjectFrameCount(size_t sprite) const;
  // Ignored when the frame is not below the sprite's frame count.
  void setObjectFrame(size_t sprite, int frame);
  void updateLighting(const LightingChange& change);
  // The sprites that may show on `rows`: their shadows, then them.
  void draw(gl::Device& device, const gl::PaletteMaterial& material, const glm::mat4& transform,
            gl::PaletteTextures& palettes, const RowRange& rows);

 private:
  struct Placed {
    size_t source;  // index in the given list
    const MapSpriteArt* art;
    MapPoint cell;
    int row;  // of the anchor
    int z;
    int frame;
    int paletteRow;
    glm::dvec3 anchor;
    glm::dvec2 offset;  // pixels from the anchor to the canvas centre
  };
  gl::SpriteQuad quadOf(const Placed& sprite, bool shadow) const;
  std::array<float, 4> lightOf(const Placed& sprite) const;
  void rewrite(size_t slot);

  Style style_;
  const Lighting& lighting_;
  std::vector<const Palette*> palettes_;
  std::map<const ShpFile*, size_t> firstRect_;  // each file's frames in the atlas
  TextureAtlas atlas_;
  std::vector<Placed> sprites_;  // sorted back to front; the slot is the position
  std::vector<int> slotOfSource_;
  std::vector<gl::SpriteQuad> quads_, shadowQuads_;
  RowIndex rows_;
  std::optional<gl::Texture> texture_;
  std::optional<gl::QuadMesh> mesh_, shadowMesh_;
  Palette black_;
};

}  // namespace veldrun::render
