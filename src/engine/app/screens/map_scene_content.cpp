/*
 * Loads a listed map and assembles what its scene draws from. The constructor works as a chain:
 * the map it takes over feeds the match setup, the setup yields rules and art, and the scene is
 * built last over all of them.
 */
#include "engine/app/screens/map_scene_content.h"

#include "engine/data/io_errors.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"

namespace veldrun::app {

MapSceneContent::MapSceneContent(ContentStart& content, MapFile map, std::string mapName,
                                 const render::MapSceneOptions& options)
    : map_(std::make_unique<MapFile>(std::move(map))), mapName_(std::move(mapName)) {
  rules::MatchSetup setup;
  // The setup gets the address of the map held on the heap, the same object the scene refers to
  // later.
  setup.map = map_.get();
  setup.mapName = mapName_;
  match_ = content.rules().prepareMatch(content.source(), setup);
  art_ = std::make_unique<ArtResources>(content.engine());
  scene_ = std::make_unique<render::MapScene>(*map_, *art_, *match_.rules, *match_.art, options);
}

MapFile loadListedMap(ContentStart& content, const std::string& fileName) {
  if (!content.maps().getByName(fileName))
    throw FileNotFoundError("No map \"" + fileName + "\" in the map list");
  VfsMapContentSource source(content.engine().vfs(), content.engine().profile());
  return MapFileLoader(source).load(fileName);
}

}  // namespace veldrun::app
