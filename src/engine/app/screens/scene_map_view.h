// The map renderer's scene in the map viewer: drawn offscreen at the
// viewer's size in pixels before each frame's interface, then shown in its
// place; the wheel zooms, and each press of an arrow key scrolls a step.
#pragma once

#include <memory>
#include <optional>

#include "engine/app/screens/map_scene_content.h"
#include "engine/app/screens/map_view_screen.h"
#include "engine/render/gl/device.h"
#include "engine/render/gl/render_target.h"

namespace veldrun::app {

class SceneMapView final : public MapView {
 public:
  SceneMapView(std::unique_ptr<MapSceneContent> content, render::gl::Device& device)
      : content_(std::move(content)), device_(device) {}

  std::string kind() const override { return "scene"; }
  void update(double seconds) override;
  void draw(gui::DrawContext& context, const gui::Rect& area) override;
  bool onWheel(float steps) override;
  bool onKey(const gui::KeyPress& key) override;

 private:
  std::unique_ptr<MapSceneContent> content_;
  render::gl::Device& device_;
  std::optional<render::gl::RenderTarget> target_;
  // The viewer's size in pixels, as the last frame drew it.
  int width_ = 0;
  int height_ = 0;
};

}  // namespace veldrun::app
