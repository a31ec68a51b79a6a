// The cells a lit building lights: every cell nearer than its light's reach
// (LightVisibility leptons) gets its tint and intensity, fading with distance.
#pragma once

#include <utility>
#include <vector>

#include "engine/render/lighting/lighting.h"
#include "engine/rules/objects/techno_rules.h"

namespace veldrun::render {

// A building's light keys.
struct LightSource {
  double visibility = 5000;  // LightVisibility, leptons
  double intensity = 0;      // LightIntensity
  double red = 1;            // LightRedTint
  double green = 1;
  double blue = 1;
};
LightSource lightSourceOf(const rules::TechnoRules& building);

// Nothing for a light without reach or with an intensity below 0.001.
std::vector<std::pair<MapPoint, TileLight>> buildingTileLights(const LightSource& light, MapPoint cell);

}  // namespace veldrun::render
