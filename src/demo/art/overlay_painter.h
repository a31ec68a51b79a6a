// Paints the map decorations: ore and gem overlays with their twelve growth
// frames, walls with their sixteen connection frames (normal and damaged),
// trees and rocks. Overlay canvases are centred on the cell's top corner,
// terrain objects on the cell's centre, as the map layers place them.
#pragma once

#include <string_view>

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"
#include "demo/art/iso_scene.h"

namespace veldrun::demo {

inline constexpr int kOreGrowthFrames = 12;  // one per overlay value 0..11
inline constexpr int kWallConnections = 16;  // code = up + 2·right + 4·down + 8·left

enum class Mineral { Ore, Gems };
// `variant` picks one of several layouts (different overlay types of one field).
ArtSheet paintMineral(Mineral mineral, int variant);

// 16 connection frames normal, then 16 damaged, each with a shadow. Up is
// the neighbour at (0, −1), right (+1, 0), down (0, +1), left (−1, 0).
ArtSheet paintWall(Side side);
// One wall piece with the given connection code, world origin at the cell's top corner.
IsoScene wallScene(Side side, int code);

enum class TerrainObjectKind { BroadTree, TallPine, Bush, Boulder };
inline constexpr TerrainObjectKind kAllTerrainObjectKinds[] = {
    TerrainObjectKind::BroadTree, TerrainObjectKind::TallPine, TerrainObjectKind::Bush,
    TerrainObjectKind::Boulder};
// One picture with its shadow; `variant` changes size and details.
ArtSheet paintTerrainObject(TerrainObjectKind kind, int variant);

}  // namespace veldrun::demo
