// Paints the sprite sheets of a building: its main picture (normal, damaged,
// garrisoned, rubble, each with a shadow), its bib, its build-up animation
// and its blinking-lamp animation, all on canvases centred on the
// foundation's top corner.
#pragma once

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"

namespace veldrun::demo {

// Frames of the main sheet, as the building renderer picks them.
inline constexpr int kBuildingNormalFrame = 0;
inline constexpr int kBuildingDamagedFrame = 1;
inline constexpr int kBuildingGarrisonedFrame = 2;
inline constexpr int kBuildingRubbleFrame = 3;
inline constexpr int kBuildupFrames = 20;
inline constexpr int kLampAnimFrames = 8;

struct BuildingArt {
  Foundation foundation;
  ArtSheet main;          // 4 pictures + 4 shadows; the rubble frame has no shadow
  ArtSheet bib;           // 0 normal, 1 damaged; no shadows
  ArtSheet buildup;       // kBuildupFrames pictures + shadows, last = complete
  ArtSheet lamps;         // kLampAnimFrames of blinking lamps (empty frames when the design has none)
  ArtSheet lampsDamaged;  // the same lamps flickering red, for the animation's damaged art
};

BuildingArt paintBuilding(BuildingRole role, Side side, Foundation foundation);

}  // namespace veldrun::demo
