// The shapes of the demo's buildings: one blueprint (a scene plus lamp
// positions) per role and side, sized to the foundation it stands on.
#pragma once

#include <string_view>
#include <vector>

#include "demo/art/iso_scene.h"

namespace veldrun::demo {

enum class Side { Allied, Soviet };

enum class BuildingRole { ConstructionYard, PowerPlant, Refinery, Barracks, WarFactory, DefenseTower };

inline constexpr BuildingRole kAllBuildingRoles[] = {
    BuildingRole::ConstructionYard, BuildingRole::PowerPlant, BuildingRole::Refinery,
    BuildingRole::Barracks,         BuildingRole::WarFactory, BuildingRole::DefenseTower};
inline constexpr Side kAllSides[] = {Side::Allied, Side::Soviet};

// Cells along x (the edge running down-right on screen) and y (down-left).
struct Foundation {
  int width = 1;
  int height = 1;
};

Foundation defaultFoundation(BuildingRole role);
// The image name the game's conventions give this building (e.g. "GACNST").
std::string_view buildingImageName(BuildingRole role, Side side);

struct Lamp {
  WorldPoint position;
  uint8_t colour;  // a lamp index of the palette
};

struct BuildingBlueprint {
  IsoScene scene;
  std::vector<Lamp> lamps;
};

// World origin at the foundation's top corner, the ground at z = 0.
BuildingBlueprint designBuilding(BuildingRole role, Side side, Foundation foundation);

}  // namespace veldrun::demo
