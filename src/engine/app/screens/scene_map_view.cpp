/*
 * Renders a map's scene into an offscreen target and shows that picture in the interface. The two
 * halves feed each other: draw records the size in pixels, and the next update renders at that
 * size, so the first frame is plain black. Wheel and keys change the scene's camera, which shows
 * at the following update.
 */
#include "engine/app/screens/scene_map_view.h"

#include <cmath>

#include "engine/render/view/map_view_controls.h"

namespace veldrun::app {

namespace {

// How long one press of an arrow key scrolls for.
constexpr double kKeyScrollSeconds = 0.15;

}  // namespace

void SceneMapView::update(double seconds) {
  if (width_ < 1 || height_ < 1) return;  // not drawn yet: its size is unknown
  // The target is made anew only when the size has changed; otherwise the last one is drawn over.
  if (!target_ || target_->width() != width_ || target_->height() != height_)
    target_.emplace(width_, height_);
  render::MapScene& scene = content_->scene();
  scene.resize(width_, height_);
  scene.update(seconds);
  // Must come before the clear and the draw, so that both land in the target.
  target_->bind();
  device_.clear({0, 0, 0, 1});
  scene.draw(device_);
}

void SceneMapView::draw(gui::DrawContext& context, const gui::Rect& area) {
  // Interface units become pixels: a width of 800 at scale 1.5 gives 1200. The lower limit of 1
  // keeps an area without size from asking for an empty target.
  width_ = std::max(1, static_cast<int>(std::lround(area.width * context.canvas.scale())));
  height_ = std::max(1, static_cast<int>(std::lround(area.height * context.canvas.scale())));
  context.canvas.fillRect(area, glm::vec4(0, 0, 0, 1));
  if (!target_) return;
  // The framebuffer's rows run bottom up: the picture is turned the right way.
  const float w = static_cast<float>(target_->width()), h = static_cast<float>(target_->height());
  context.canvas.drawImage(target_->colorTexture(), {0, h, w, -h}, area);
}

bool SceneMapView::onWheel(float steps) {
  render::MapViewInput input;
  // The cast drops fractions: 1.5 steps count as 1, and 0.5 as none, though the wheel is still
  // reported as taken.
  input.wheelSteps = static_cast<int>(steps);
  render::MapViewControls::apply(content_->scene().camera(), input, 0);
  return true;
}

bool SceneMapView::onKey(const gui::KeyPress& key) {
  render::MapViewInput input;
  input.left = key.key == "Left";
  input.right = key.key == "Right";
  input.up = key.key == "Up";
  input.down = key.key == "Down";
  if (!input.left && !input.right && !input.up && !input.down) return false;
  render::MapViewControls::apply(content_->scene().camera(), input, kKeyScrollSeconds);
  return true;
}

}  // namespace veldrun::app
