// The light every renderer shades with: the map's ambient light and tint
// (kept in step with the simulation's), an override that lighting effects
// set, and the lights attached to single cells (building lamps, radiation).
// A light multiplier (r, g, b) multiplies what a sprite's palette gives.
#pragma once

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/data/formats/map/map_records.h"
#include "engine/data/formats/palette/palette_type.h"

namespace veldrun::render {

struct TileLight {
  double red = 0;
  double green = 0;
  double blue = 0;
  double intensity = 0;
  bool operator==(const TileLight&) const = default;
};

// What changed since the renderers last looked: some cells, or everything.
struct LightingChange {
  bool everything = false;
  std::vector<MapPoint> cells;
  bool empty() const { return !everything && cells.empty(); }
};

class Lighting {
 public:
  explicit Lighting(MapLighting base) : base_(base) {}

  // The override while one is set, else the base.
  const MapLighting& current() const { return override_ ? *override_ : base_; }
  const MapLighting& base() const { return base_; }
  void setBase(const MapLighting& base);
  void applyAmbientOverride(std::optional<MapLighting> lighting);

  // The multiplier for an object of this lighting type on `cell`, whose
  // height (cell height plus any offset) is `height` levels. Each type adds
  // to the ones below it: Global the ambient, Level the height's light,
  // Ambient the cell's lights, Full (and Default) their colours and the tint.
  glm::dvec3 compute(LightingType type, MapPoint cell, double height) const;
  // The tint alone: the map's colour for Full lighting or when it forces tint, else white.
  glm::dvec3 computeTint(LightingType type) const;
  double getAmbientIntensity() const { return current().ambient - current().ground; }

  void addTileLight(MapPoint cell, const TileLight& light);
  // Removes one light equal to `light` from the cell; nothing when it has none.
  void removeTileLight(MapPoint cell, const TileLight& light);
  // Announces a change of these cells (every cell when empty).
  void forceUpdate(std::vector<MapPoint> cells = {});
  // What changed since the last call.
  LightingChange takeChanges();

 private:
  using CellKey = std::pair<int, int>;
  const std::vector<TileLight>* lightsOf(MapPoint cell) const;

  MapLighting base_;
  std::optional<MapLighting> override_;
  std::map<CellKey, std::vector<TileLight>> tileLights_;
  LightingChange pending_;
};

}  // namespace veldrun::render
