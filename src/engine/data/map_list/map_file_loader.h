// Opens the map a match is played on: the deferred map archives are mounted
// first; then a loose copy wins over one inside the archives.
#pragma once

#include <string_view>

#include "engine/data/formats/map/map_file.h"
#include "engine/data/map_list/map_content_source.h"

namespace veldrun {

class MapFileLoader {
 public:
  explicit MapFileLoader(MapContentSource& source) : source_(source) {}

  // Throws FileNotFoundError: Map "x" not found in imported game resources.
  VirtualFile open(std::string_view name);
  // The opened map decoded; throws MapFileError for an unusable map.
  MapFile load(std::string_view name) { return MapFile::fromVirtualFile(open(name)); }

 private:
  MapContentSource& source_;
};

}  // namespace veldrun
