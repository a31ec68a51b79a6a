/*
 * Combines the current map lighting with per-cell lights into colour multipliers, and collects
 * what changed until takeChanges hands it over. Changing the base or the override marks everything
 * as changed by itself. Adding or removing a cell light does not, so the caller has to follow it
 * with forceUpdate.
 */
#include "engine/render/lighting/lighting.h"

#include <algorithm>

namespace veldrun::render {

void Lighting::setBase(const MapLighting& base) {
  if (base == base_) return;
  base_ = base;
  // Behind an override the visible light stays the same, so there is nothing to announce.
  if (!override_) pending_.everything = true;
}

void Lighting::applyAmbientOverride(std::optional<MapLighting> lighting) {
  if (lighting == override_) return;
  override_ = lighting;
  pending_.everything = true;
}

const std::vector<TileLight>* Lighting::lightsOf(MapPoint cell) const {
  auto found = tileLights_.find({cell.rx, cell.ry});
  return found == tileLights_.end() ? nullptr : &found->second;
}

glm::dvec3 Lighting::computeTint(LightingType type) const {
  const MapLighting& light = current();
  if (type >= LightingType::Full || light.forceTint) return {light.red, light.green, light.blue};
  return {1, 1, 1};
}

glm::dvec3 Lighting::compute(LightingType type, MapPoint cell, double height) const {
  if (type == LightingType::None) return {1, 1, 1};
  const MapLighting& light = current();
  const std::vector<TileLight>* lights = type >= LightingType::Ambient ? lightsOf(cell) : nullptr;
  glm::dvec3 tint = computeTint(type);
  double intensity = light.ambient - light.ground;
  if (type >= LightingType::Level) intensity += light.level * height;
  if (lights) {
    for (const TileLight& t : *lights) {
      intensity += t.intensity;
      if (type >= LightingType::Full) tint += glm::dvec3(t.red, t.green, t.blue);
    }
  }
  // Tint and intensity are clamped separately, because two negative factors would otherwise
  // multiply into a bright result.
  return glm::max(tint, glm::dvec3(0)) * std::max(0.0, intensity);
}

void Lighting::addTileLight(MapPoint cell, const TileLight& light) {
  tileLights_[{cell.rx, cell.ry}].push_back(light);
}

void Lighting::removeTileLight(MapPoint cell, const TileLight& light) {
  auto found = tileLights_.find({cell.rx, cell.ry});
  if (found == tileLights_.end()) return;
  std::vector<TileLight>& lights = found->second;
  // Equality is exact on all four doubles, so pass the same values that were added. Of several
  // equal lights one goes.
  auto it = std::find(lights.begin(), lights.end(), light);
  if (it != lights.end()) lights.erase(it);
  if (lights.empty()) tileLights_.erase(found);
}

// An empty list means everything, so a caller whose computed list may be empty should check it
// first.
void Lighting::forceUpdate(std::vector<MapPoint> cells) {
  if (cells.empty()) {
    pending_.everything = true;
    return;
  }
  pending_.cells.insert(pending_.cells.end(), cells.begin(), cells.end());
}

LightingChange Lighting::takeChanges() {
  LightingChange change = std::move(pending_);
  // Moving a bool only copies it, so without this reset `everything` would stay set for the next
  // call.
  pending_ = {};
  if (change.everything) change.cells.clear();
  return change;
}

}  // namespace veldrun::render
