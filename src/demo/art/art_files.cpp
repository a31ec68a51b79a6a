/*
 * Converts painted art into the engine's file structures and from there into file bytes. Most
 * formats take two steps: one function copies the art into the engine's type, a second passes that
 * result to the format's writer. The HVA bytes have no separate first step, since their one
 * transform is fixed. Nothing is kept between calls except the table of voxel normals.
 */
#include "demo/art/art_files.h"

#include <array>

#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/shp/shp_writer.h"
#include "engine/data/formats/vxl/vxl_normals.h"
#include "engine/data/formats/vxl/vxl_writer.h"

namespace veldrun::demo {
namespace {

// Scales 0..255 channels to 0..1, so 255 becomes 1.0 and 51 becomes 0.2.
RadarColor radarColour(Rgb c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
}

}  // namespace

// Copies the engine's normals for the mode into plain arrays on the first call; later calls reuse
// the static table.
NormalTable gameVoxelNormals() {
  static const std::vector<std::array<float, 3>> kTable = [] {
    std::vector<std::array<float, 3>> table;
    for (const NormalVector& n : normalsTable(kVoxelNormalsMode)) table.push_back({n.x, n.y, n.z});
    return table;
  }();
  return kTable;
}

Palette toPalette(const ArtPalette& palette) {
  std::vector<Color> colours;
  for (const Rgb& c : palette) colours.push_back(Color::fromRgb(c.r, c.g, c.b));
  return Palette::fromColors(std::move(colours));
}

std::vector<uint8_t> palFileBytes(const ArtPalette& palette) {
  return writePalFile(toPalette(palette));
}

ShpFile toShpFile(const ArtSheet& sheet, std::string filename) {
  ShpFile shp(std::move(filename));
  for (const ArtFrame& frame : sheet.frames)
    shp.addImage({frame.x, frame.y, frame.width, frame.height, frame.pixels});
  // The canvas is the sheet's (centred on the anchor), not just the frames' extent.
  return shp.clip(sheet.width, sheet.height);
}

std::vector<uint8_t> shpFileBytes(const ArtSheet& sheet) {
  return writeShpFile(toShpFile(sheet, ""), ShpCompression::RunLength);
}

VxlFile toVxlFile(const VoxelSectionArt& section, std::string filename) {
  VxlSection out;
  out.name = section.name;
  out.normalsMode = kVoxelNormalsMode;
  for (size_t axis = 0; axis < 3; ++axis) {
    out.minBounds[axis] = static_cast<float>(section.minBounds[axis]);
    out.maxBounds[axis] = static_cast<float>(section.maxBounds[axis]);
  }
  out.sizeX = section.sizeX;
  out.sizeY = section.sizeY;
  out.sizeZ = section.sizeZ;
  // Voxels come column by column (y outer, x inner, z up) from the painter.
  for (const ArtVoxel& v : section.voxels) {
    // A new span opens when x or y differs from the last voxel's: (2,1,0), (2,1,1), (3,1,0) give
    // two spans. Voxels of one column must therefore be adjacent in the input, or that column
    // would be split over several spans.
    if (out.spans.empty() || out.spans.back().x != v.x || out.spans.back().y != v.y)
      out.spans.push_back({v.x, v.y, {}});
    out.spans.back().voxels.push_back({v.x, v.y, v.z, v.colour, v.normal});
  }
  VxlFile file;
  file.filename = std::move(filename);
  file.voxelCount = section.voxels.size();
  file.sections.push_back(std::move(out));
  return file;
}

std::vector<uint8_t> vxlFileBytes(const VoxelSectionArt& section) {
  return writeVxlFile(toVxlFile(section, ""));
}

std::vector<uint8_t> hvaFileBytes(const VoxelSectionArt& section) {
  HvaFile hva;
  // The section carries the same name as the one toVxlFile writes for this art.
  hva.sections.push_back({section.name, {Matrix4::identity()}});
  return writeHvaFile(hva);
}

TmpFile toTmpFile(const TileTemplateArt& tile) {
  TmpFile tmp;
  tmp.width = tile.width;
  tmp.height = tile.height;
  tmp.blockWidth = kTileWidth;
  tmp.blockHeight = kTileHeight;
  for (const auto& cell : tile.cells) {
    if (!cell) {
      // A missing cell still takes a slot, so image i stays the image of cell i.
      tmp.images.emplace_back();
      continue;
    }
    TmpImage image;
    image.x = cell->x;
    image.y = cell->y;
    image.height = cell->height;
    image.terrainType = static_cast<int>(cell->terrain);
    image.rampType = cell->rampType;
    image.radarLeft = radarColour(cell->radarLeft);
    image.radarRight = radarColour(cell->radarRight);
    image.tileData = cell->diamond;
    // Without extra art these fields keep TmpImage's defaults.
    if (cell->hasExtra()) {
      image.hasExtraData = true;
      image.extraX = cell->extraX;
      image.extraY = cell->extraY;
      image.extraWidth = cell->extraWidth;
      image.extraHeight = cell->extraHeight;
      image.extraData = cell->extra;
    }
    tmp.images.push_back(std::move(image));
  }
  return tmp;
}

std::vector<uint8_t> tmpFileBytes(const TileTemplateArt& tile) {
  return writeTmpFile(toTmpFile(tile));
}

}  // namespace veldrun::demo
