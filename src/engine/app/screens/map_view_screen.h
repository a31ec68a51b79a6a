// The map viewer screen: a map under a bar with its title and a way back
// (the Back button or Escape). What shows the map is a MapView: the map
// renderer's scene, or, for a map the renderer cannot draw (no theater of
// the content fits), the map file's own preview picture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/gui/screens/screen.h"
#include "engine/render/gl/texture.h"

namespace veldrun::app {

// What the viewer shows of a map inside a rectangle of the screen.
class MapView {
 public:
  virtual ~MapView() = default;
  // How it shows the map, for the interface dump ("preview").
  virtual std::string kind() const = 0;
  virtual void draw(gui::DrawContext& context, const gui::Rect& area) = 0;
  virtual void update(double /*seconds*/) {}
  // True when the view took it.
  virtual bool onWheel(float /*steps*/) { return false; }
  virtual bool onKey(const gui::KeyPress& /*key*/) { return false; }
};

// The map's preview picture (or a note that it has none).
class MapPreviewView final : public MapView {
 public:
  MapPreviewView(std::shared_ptr<const render::gl::Texture> preview, std::string noPreviewText)
      : preview_(std::move(preview)), noPreviewText_(std::move(noPreviewText)) {}
  std::string kind() const override { return "preview"; }
  void draw(gui::DrawContext& context, const gui::Rect& area) override;

 private:
  std::shared_ptr<const render::gl::Texture> preview_;
  std::string noPreviewText_;
};

class MapViewScreen final : public gui::Screen {
 public:
  MapViewScreen(std::string fileName, std::string title, std::string backLabel, std::unique_ptr<MapView> view,
                std::function<void()> back)
      : fileName_(std::move(fileName)),
        title_(std::move(title)),
        backLabel_(std::move(backLabel)),
        view_(std::move(view)),
        back_(std::move(back)) {}

  std::string name() const override { return "map-viewer"; }
  std::unique_ptr<gui::Widget> build(gui::Size logical) override;
  void update(double seconds) override { view_->update(seconds); }
  bool onKey(const gui::KeyPress& key) override;

 private:
  std::string fileName_;
  std::string title_;
  std::string backLabel_;
  std::unique_ptr<MapView> view_;
  std::function<void()> back_;
};

}  // namespace veldrun::app
