// Paints infantry sprite sheets: small posed figures in 8 facings with
// stand, walk, fire and two death sequences, each picture with its shadow,
// plus the sequence table their art section names.
#pragma once

#include <string_view>
#include <vector>

#include "demo/art/art_sheet.h"
#include "demo/art/building_designs.h"
#include "demo/art/iso_scene.h"

namespace veldrun::demo {

enum class InfantryRole { Rifleman, Engineer };
inline constexpr InfantryRole kAllInfantryRoles[] = {InfantryRole::Rifleman, InfantryRole::Engineer};

// One line of the sequence section: start frame, frame count, facing
// multiplier and an optional only-facing letter (E, S, W or N).
struct InfantrySequence {
  std::string_view name;  // the sequence key, e.g. "Walk"
  int start;
  int count;
  int facingMultiplier;
  char onlyFacing = 0;
};

// The same for every demo infantry sheet.
const std::vector<InfantrySequence>& infantrySequences();
// The image name the game's conventions give this soldier (e.g. "E1").
std::string_view infantryImageName(InfantryRole role, Side side);

// Facing number f (0..7, 0 = north-west turning counter-clockwise) as an
// angle on the 64-step circle, measured from world +x towards +y.
int facingStep(int facing);

ArtSheet paintInfantry(InfantryRole role, Side side);
// The figure standing in a facing, as a scene (for icons).
IsoScene infantryScene(InfantryRole role, Side side, int facing);

}  // namespace veldrun::demo
