// ShpAggregator: merges several SHP files into one frame list (pictures
// first, then their shadows) so that they can share one texture.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/formats/shp/shp_file.h"

namespace veldrun {

struct ShpFrameInfo {
  std::shared_ptr<const ShpFile> file;
  bool hasShadow = false;
  int frameCount = 0;  // usable picture frames
};

struct AggregatedShp {
  ShpFile file;
  // Each source file (first occurrence only) with the merged index of its first frame.
  std::vector<std::pair<std::shared_ptr<const ShpFile>, int>> firstFrames;

  // -1 for a file that was not merged.
  int firstFrameOf(const ShpFile* source) const;
};

namespace ShpAggregator {

ShpFrameInfo getShpFrameInfo(std::shared_ptr<const ShpFile> file, bool hasShadow);
AggregatedShp aggregate(const std::vector<ShpFrameInfo>& sources, std::string name);

}  // namespace ShpAggregator

}  // namespace veldrun
