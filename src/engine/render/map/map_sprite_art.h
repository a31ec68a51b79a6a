// What a map decoration (terrain object, overlay, smudge) is drawn with:
// its SHP file, palette and lighting from its art, whether its file holds
// shadows, where its picture sits on its cell, and its foundation.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/theater/image_finder.h"
#include "engine/data/theater/theater.h"
#include "engine/rules/art/art.h"
#include "engine/rules/rules.h"

namespace veldrun::render {

struct MapSpriteArt {
  std::shared_ptr<const ShpFile> shp;
  std::shared_ptr<const Palette> palette;
  LightingType lighting = LightingType::Full;
  bool shadow = false;       // the second half of the frames are shadows
  glm::dvec2 drawOffset{0};  // pixels, added to the sprite's place
  int foundationWidth = 1;
  int foundationHeight = 1;

  int usableFrames() const { return usableFrameCount(shp->numImages(), shadow); }
};

class MapSpriteArtLookup {
 public:
  MapSpriteArtLookup(const rules::Rules& rules, rules::Art& art, const Theater& theater, ImageFinder images)
      : rules_(rules), art_(art), theater_(theater), images_(images) {}

  const rules::Rules& rules() const { return rules_; }
  // The art of a terrain object, overlay or smudge type; nothing (warned
  // once per type) when the type is unknown or its image is missing.
  const MapSpriteArt* find(std::string_view name, rules::ObjectType type);

 private:
  std::optional<MapSpriteArt> resolve(std::string_view name, rules::ObjectType type);

  const rules::Rules& rules_;
  rules::Art& art_;
  const Theater& theater_;
  ImageFinder images_;
  std::map<std::pair<rules::ObjectType, std::string>, std::optional<MapSpriteArt>> cache_;
};

}  // namespace veldrun::render
