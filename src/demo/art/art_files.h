// Turns painted art into the game's file formats through the format
// writers: PAL palettes, SHP sheets, VXL/HVA models and TMP templates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demo/art/art_sheet.h"
#include "demo/art/palette_design.h"
#include "demo/art/tile_painter.h"
#include "demo/art/voxel_model.h"
#include "engine/data/formats/hva/hva_file.h"
#include "engine/data/formats/palette/palette.h"
#include "engine/data/formats/shp/shp_file.h"
#include "engine/data/formats/tmp/tmp_file.h"
#include "engine/data/formats/vxl/vxl_file.h"

namespace veldrun::demo {

// The normals mode every demo voxel section declares (the Red Alert 2 table).
inline constexpr int kVoxelNormalsMode = 4;
// That mode's table, for the vehicle painter.
NormalTable gameVoxelNormals();

Palette toPalette(const ArtPalette& palette);
std::vector<uint8_t> palFileBytes(const ArtPalette& palette);

// Frames keep their places on the sheet's canvas.
ShpFile toShpFile(const ArtSheet& sheet, std::string filename);
// Run-length frames (kind 3), as the game's own sprites are stored.
std::vector<uint8_t> shpFileBytes(const ArtSheet& sheet);

VxlFile toVxlFile(const VoxelSectionArt& section, std::string filename);
std::vector<uint8_t> vxlFileBytes(const VoxelSectionArt& section);
// One frame with the identity transform: the model stands as modelled.
std::vector<uint8_t> hvaFileBytes(const VoxelSectionArt& section);

TmpFile toTmpFile(const TileTemplateArt& tile);
std::vector<uint8_t> tmpFileBytes(const TileTemplateArt& tile);

}  // namespace veldrun::demo
