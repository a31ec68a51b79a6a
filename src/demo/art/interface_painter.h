// Art the engine itself asks for by name: the shroud's edge pieces, the
// title picture the importer turns into the splash image, and the small
// animations the engine's art overrides name (repair wrench, ore gathering,
// the "behind" marker, the bomb cursor, the placement beacon).
#pragma once

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"

namespace veldrun::demo {

// 16 frames on a 60 × 30 cell canvas, drawn over a shrouded cell: frame n has
// bit 1 set when the −y neighbour is shrouded too, 2 for +x, 4 for +y and 8
// for −x; the black fades out towards the neighbours that are not. Frame 15
// (every neighbour shrouded) is solid.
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
