/*
 * Merges the frames of several SHP files into one list: all pictures in source order, then one
 * shadow entry for each picture. Shadows are collected on the side while pictures are added, then
 * appended, so the shadow of merged frame k sits at half the total plus k.
 */
#include "engine/data/formats/shp/shp_aggregator.h"

#include <algorithm>

namespace veldrun {

int AggregatedShp::firstFrameOf(const ShpFile* source) const {
  for (const auto& [file, first] : firstFrames) {
    if (file.get() == source) return first;
  }
  return -1;
}

namespace ShpAggregator {

ShpFrameInfo getShpFrameInfo(std::shared_ptr<const ShpFile> file, bool hasShadow) {
  // Must be computed before `file` is moved from; `file` must not be null.
  const int count = usableFrameCount(file->numImages(), hasShadow);
  return {std::move(file), hasShadow, count};
}

AggregatedShp aggregate(const std::vector<ShpFrameInfo>& sources, std::string name) {
  AggregatedShp result{ShpFile(std::move(name)), {}};
  std::vector<ShpImage> shadows;
  for (const ShpFrameInfo& source : sources) {
    // A file listed twice is merged once, with the settings of its first entry.
    if (!source.file || result.firstFrameOf(source.file.get()) >= 0) continue;
    result.firstFrames.emplace_back(source.file, result.file.numImages());
    const int available = source.file->numImages();
    const int count = std::clamp(source.frameCount, 0, available);
    for (int i = 0; i < count; ++i) {
      result.file.addImage(source.file->images()[static_cast<size_t>(i)]);
      const int shadow = count + i;
      // A missing shadow gets an empty placeholder, which keeps both halves equally long. Source
      // shadows start right after the used pictures: with `count` 5, picture 2 pairs with frame 7.
      shadows.push_back(source.hasShadow && shadow < available
                            ? source.file->images()[static_cast<size_t>(shadow)]
                            : ShpImage{});
    }
  }
  for (ShpImage& shadow : shadows) result.file.addImage(std::move(shadow));
  return result;
}

}  // namespace ShpAggregator

}  // namespace veldrun
