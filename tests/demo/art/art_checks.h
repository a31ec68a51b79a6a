// Checks shared by the demo art tests.
#pragma once

#include <cstdint>

#include "demo/art/art_sheet.h"
#include "demo/art/voxel_model.h"

namespace veldrun::demo::testing {

// Every frame lies inside the sheet's canvas and has as many pixels as its size says.
void expectFramesInsideCanvas(const ArtSheet& sheet);
// A digest of everything the SHP writer would store.
uint32_t sheetDigest(const ArtSheet& sheet);
uint32_t sectionDigest(const VoxelSectionArt& section);
// Whether any picture frame uses the house-colour entries 16..31.
bool usesHouseColours(const ArtFrame& frame);
int opaquePixels(const ArtFrame& frame);

}  // namespace veldrun::demo::testing
