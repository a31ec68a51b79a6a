// A map of the started content with all its scene needs: the rules and art
// of a match on it, the art resources and the scene, made in the order they
// must outlive each other. The map viewer screen and `veldrun view` use it.
#pragma once

#include <memory>
#include <string>

#include "engine/app/startup/content_start.h"
#include "engine/data/formats/map/map_file.h"
#include "engine/data/theater/art_resources.h"
#include "engine/render/view/map_scene.h"

namespace veldrun::app {

class MapSceneContent {
 public:
  // Throws Error when the map's match rules cannot be made or no theater of
  // the content can be loaded.
  MapSceneContent(ContentStart& content, MapFile map, std::string mapName,
                  const render::MapSceneOptions& options);

  render::MapScene& scene() { return *scene_; }
  const std::string& mapName() const { return mapName_; }

 private:
  std::unique_ptr<MapFile> map_;
  std::string mapName_;
  rules::MatchContent match_;
  std::unique_ptr<ArtResources> art_;
  std::unique_ptr<render::MapScene> scene_;
};

// The map of the content's map list of that file name; throws
// FileNotFoundError when the list has none.
MapFile loadListedMap(ContentStart& content, const std::string& fileName);

}  // namespace veldrun::app
