// Sidebar icons (60 × 48, cameo palette) for every buildable demo object: a
// framed panel with the object drawn to fit it.
#pragma once

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"
#include "demo/art/infantry_painter.h"
#include "demo/art/vehicle_painter.h"

namespace veldrun::demo {

inline constexpr int kCameoWidth = 60;
inline constexpr int kCameoHeight = 48;

// One-frame sheets on a fixed 60 × 48 canvas.
ArtSheet paintBuildingCameo(BuildingRole role, Side side);
ArtSheet paintInfantryCameo(InfantryRole role, Side side);
// The vehicle's own models, so they are modelled once for its files and its icon.
ArtSheet paintVehicleCameo(const VehicleArt& art, Side side);
// Walls are built from the sidebar too: a straight run of wall.
ArtSheet paintWallCameo(Side side);

}  // namespace veldrun::demo
