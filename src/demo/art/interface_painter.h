// Art the engine itself asks for by name: the shroud's edge pieces, the
// title picture the importer turns into the splash image, and the small
// animations the engine's art overrides name (repair wrench, ore gathering,
// the "behind" marker, the bomb cursor, the placement beacon).
#pragma once

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"

namespace veldrun::demo {

// The shroud's 47 frames on a 60 × 30 cell canvas, drawn over explored cells
// next to unexplored ones (engine/data/formats/shp/shroud_frames.h says which
// neighbours each frame stands for): black at the shared edges and corners,
// fading to clear half a cell inside. Frame 15 is solid. The indices are
// grey levels of the shroud's own palette (1 black, 127 and up white), which
// multiplies the ground.
ArtSheet paintShroud();

inline constexpr int kTitleWidth = 800;
inline constexpr int kTitleHeight = 600;
// One 800 × 600 frame for the unit palette: a dusk sky over a battlefield
// with the program's name in house colour.
ArtSheet paintTitleScreen();
// The loading screen of a side's countries, in the same style and palette.
ArtSheet paintLoadingScreen(Side side);

enum class InterfaceAnim { RepairWrench, OreGather, BehindMarker, BombCursor, PlacementBeacon };
inline constexpr InterfaceAnim kAllInterfaceAnims[] = {InterfaceAnim::RepairWrench, InterfaceAnim::OreGather,
                                                       InterfaceAnim::BehindMarker, InterfaceAnim::BombCursor,
                                                       InterfaceAnim::PlacementBeacon};
// 8 frames each (the behind marker 10), centred on the point they mark.
ArtSheet paintInterfaceAnim(InterfaceAnim kind);

}  // namespace veldrun::demo
