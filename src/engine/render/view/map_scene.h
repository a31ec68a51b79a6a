// One map of the loaded content, ready to look at: its theater (or, when
// the content lacks it, another one whose clear ground stands in), the map
// renderable, the light of the map and its lamps, the shroud the first
// player's start reveals (or none), the camera and the minimap. It draws
// into whatever framebuffer is bound; the viewer and the screenshot use it.
// Making it needs no GL context; the first draw makes the GL objects.
#pragma once

#include <memory>
#include <optional>

#include "engine/data/formats/map/map_file.h"
#include "engine/data/theater/art_resources.h"
#include "engine/render/coords/map_camera.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/materials.h"
#include "engine/render/gl/quad_mesh.h"
#include "engine/render/lighting/lighting_effects.h"
#include "engine/render/map/map_renderable.h"
#include "engine/render/minimap/minimap.h"
#include "engine/render/shroud/shroud_grid.h"

namespace veldrun::render {

struct MapSceneOptions {
  bool reveal = false;                 // no shroud at all
  std::optional<MapPoint> cameraCell;  // shown at the view's centre; default the first start position
  double zoom = 1;
  bool minimap = true;  // drawn in the view's top-right corner
};

class MapScene {
 public:
  // Throws Error when no theater of the content can be loaded.
  MapScene(const MapFile& map, ArtResources& art, const rules::Rules& rules, rules::Art& objectArt,
           const MapSceneOptions& options);
  ~MapScene();

  MapCamera& camera() { return *camera_; }
  MapRenderable& renderable() { return *renderable_; }
  Lighting& lighting() { return lighting_; }
  Minimap& minimap() { return *minimap_; }
  const MapCells& cells() const { return renderable_->cells(); }
  // True when the map's own theater could not be loaded.
  bool theaterSubstituted() const { return substituted_; }

  // The world view covers the whole framebuffer of this size.
  void resize(int width, int height) { place({0, 0, width, height}, width, height); }
  // The world view covers `area` (pixels from the top-left) of a framebuffer
  // of this size: for showing the map inside a screen of the interface.
  void place(const ViewRect& area, int framebufferWidth, int framebufferHeight);
  // Advances light effects; once per displayed frame.
  void update(double seconds);
  // Draws the map (and the minimap) into the bound framebuffer.
  void draw(gl::Device& device);
  // The minimap's rectangle in the framebuffer; empty without one.
  ViewRect minimapRect() const;

 private:
  void drawMinimap(gl::Device& device);
  // Adds a one-pixel outline of the rectangle (x, y, w, h) to the overlay batch.
  void outline(const std::array<float, 4>& rect, const std::array<float, 4>& color);

  const MapFile& map_;
  Theater* theater_ = nullptr;
  bool substituted_ = false;
  Lighting lighting_;
  LightingDirector effects_{lighting_};
  std::unique_ptr<MapSpriteArtLookup> spriteArt_;
  std::unique_ptr<MapRenderable> renderable_;
  std::unique_ptr<ShroudGrid> shroud_;
  std::unique_ptr<MinimapColors> minimapColors_;
  std::unique_ptr<Minimap> minimap_;
  std::unique_ptr<MapCamera> camera_;
  bool showMinimap_;
  ViewRect area_;
  int width_ = 1, height_ = 1;  // the framebuffer
  std::optional<gl::ColorMaterial> colors_;
  std::optional<gl::Texture> minimapTexture_;
  uint64_t uploadedMinimap_ = 0;
  std::optional<gl::QuadBatch> overlay_;
};

}  // namespace veldrun::render
