/*
 * Collects frames, then lays them out on one canvas in finish(). Pictures and shadows are kept as
 * parallel lists, one optional shadow per picture, and finish() joins them with the shadows after
 * the pictures. It works on copies, so a builder can take more pictures and finish again.
 */
#include "demo/art/art_sheet.h"

#include <algorithm>

namespace veldrun::demo {

SheetBuilder SheetBuilder::fixedCanvas(int width, int height) {
  SheetBuilder builder(0, 0);
  builder.fixedWidth_ = width;
  builder.fixedHeight_ = height;
  return builder;
}

void SheetBuilder::add(const IndexedImage& picture, const std::optional<IndexedImage>& shadow) {
  addFrame(cropToFrame(picture), shadow ? std::optional<ArtFrame>(cropToFrame(*shadow)) : std::nullopt);
}

void SheetBuilder::addFrame(ArtFrame picture, std::optional<ArtFrame> shadow) {
  pictures_.push_back(std::move(picture));
  shadows_.push_back(std::move(shadow));
}

ArtSheet SheetBuilder::finish() const {
  ArtSheet sheet;
  sheet.hasShadow =
      std::any_of(shadows_.begin(), shadows_.end(), [](const auto& s) { return s.has_value(); });
  std::vector<ArtFrame> frames = pictures_;
  if (sheet.hasShadow) {
    // A picture without a shadow gets an empty frame, so both halves stay equally long.
    for (const auto& shadow : shadows_) frames.push_back(shadow.value_or(ArtFrame{}));
  }
  int shiftX = 0, shiftY = 0;
  if (fixedWidth_ > 0) {
    sheet.width = fixedWidth_;
    sheet.height = fixedHeight_;
  } else {
    int halfWidth = 1, halfHeight = 1;
    for (const ArtFrame& frame : frames) {
      if (frame.empty()) continue;
      // The farther side decides: anchor 50 and a frame from 40 to 70 give distances 10 and 20, so
      // the width is 40 and the frame moves to x = 10.
      halfWidth = std::max({halfWidth, anchorX_ - frame.x, frame.x + frame.width - anchorX_});
      halfHeight = std::max({halfHeight, anchorY_ - frame.y, frame.y + frame.height - anchorY_});
    }
    sheet.width = 2 * halfWidth;
    sheet.height = 2 * halfHeight;
    shiftX = halfWidth - anchorX_;
    shiftY = halfHeight - anchorY_;
  }
  for (ArtFrame& frame : frames) {
    if (frame.empty()) {
      frame = ArtFrame{};
      continue;
    }
    frame.x += shiftX;
    frame.y += shiftY;
  }
  sheet.frames = std::move(frames);
  return sheet;
}

}  // namespace veldrun::demo
