// The first screen, until the menus come: the content's maps, each with its
// preview, title, player count and game modes; typing filters the list by
// title, and a click opens the map in the map viewer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/formats/bitmap/bitmap.h"
#include "engine/gui/screens/screen.h"
#include "engine/gui/widgets/basic_widgets.h"
#include "engine/render/gl/texture.h"

namespace veldrun::app {

struct MapEntry {
  std::string fileName;
  std::string title;
  std::string players;  // "2 players"
  std::string modes;    // the game modes' names, comma separated
};

// A map's preview picture, or nullopt when it has none.
using PreviewSource = std::function<std::optional<Bitmap>(const std::string& fileName)>;

struct MapListTexts {
  std::string title;
  std::string subtitle;  // the content played
  std::string noMaps;
  std::string footer;  // the program and its version
};

class MapListScreen final : public gui::Screen {
 public:
  MapListScreen(MapListTexts texts, std::vector<MapEntry> maps, PreviewSource previews,
                std::function<void(const std::string& fileName)> open);

  std::string name() const override { return "map-list"; }
  std::unique_ptr<gui::Widget> build(gui::Size logical) override;
  bool onKey(const gui::KeyPress& key) override;
  void onText(const std::string& typed) override;
  const std::string& filter() const { return filter_; }

 private:
  std::shared_ptr<const render::gl::Texture> preview(const std::string& fileName);
  void refilter();

  MapListTexts texts_;
  std::vector<MapEntry> maps_;
  PreviewSource previews_;
  std::function<void(const std::string&)> open_;
  // Decoded once, on first show; null for a map without a preview.
  std::map<std::string, std::shared_ptr<const render::gl::Texture>> previewCache_;
  std::string filter_;
  gui::Size logical_;
  gui::Widget* list_ = nullptr;  // in the built view
  gui::Label* filterLabel_ = nullptr;
};

}  // namespace veldrun::app
