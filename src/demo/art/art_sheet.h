// A sprite sheet as the SHP writer wants it: frames on one common canvas,
// optionally followed by one shadow frame per picture.
#pragma once

#include <optional>
#include <vector>

#include "demo/art/indexed_image.h"

namespace veldrun::demo {

struct ArtSheet {
  int width = 0;
  int height = 0;
  std::vector<ArtFrame> frames;
  // With shadows the second half of `frames` holds the shadow of each picture.
  bool hasShadow = false;

  int pictureCount() const {
    return hasShadow ? static_cast<int>(frames.size() / 2) : static_cast<int>(frames.size());
  }
  const ArtFrame& picture(int i) const { return frames[static_cast<size_t>(i)]; }
  const ArtFrame& shadow(int i) const { return frames[static_cast<size_t>(pictureCount() + i)]; }
};

// Collects pictures painted on scratch canvases that share one anchor (the
// pixel the renderer places at the object's position) and lays them out on the
// smallest even-sized canvas that has the anchor at its centre.
class SheetBuilder {
 public:
  SheetBuilder(int anchorX, int anchorY) : anchorX_(anchorX), anchorY_(anchorY) {}
  // A fixed canvas with its top-left at the scratch origin (cameos, icons).
  static SheetBuilder fixedCanvas(int width, int height);

  void add(const IndexedImage& picture, const std::optional<IndexedImage>& shadow = std::nullopt);
  void addFrame(ArtFrame picture, std::optional<ArtFrame> shadow = std::nullopt);
  ArtSheet finish() const;

 private:
  int anchorX_;
  int anchorY_;
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  std::vector<ArtFrame> pictures_;
  std::vector<std::optional<ArtFrame>> shadows_;
};

}  // namespace veldrun::demo
