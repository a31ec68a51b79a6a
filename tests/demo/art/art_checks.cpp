/*
 * Supplies the measurements the art tests compare: bounds checks on a sheet's frames, hashes that
 * reduce a sheet or voxel section to one number, and pixel counts that treat palette index 0 as
 * transparent.
 */
#include "art_checks.h"

#include <gtest/gtest.h>

#include "demo/art/palette_layout.h"

namespace veldrun::demo::testing {
namespace {

struct Digest {
  uint32_t hash = 2166136261u;
  void add(uint32_t v) {
    // FNV-1a over the four bytes of v, lowest first, so the result does not depend on the
    // machine's byte order.
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((v >> (8 * i)) & 0xFF)) * 16777619u;
  }
};

}  // namespace

void expectFramesInsideCanvas(const ArtSheet& sheet) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_GT(sheet.width, 0);
  ASSERT_GT(sheet.height, 0);
  for (size_t i = 0; i < sheet.frames.size(); ++i) {
    const ArtFrame& f = sheet.frames[i];
    EXPECT_EQ(f.pixels.size(), static_cast<size_t>(f.width) * f.height) << "frame " << i;
    if (f.empty()) continue;
    EXPECT_GE(f.x, 0) << "frame " << i;
    EXPECT_GE(f.y, 0) << "frame " << i;
    EXPECT_LE(f.x + f.width, sheet.width) << "frame " << i;
    EXPECT_LE(f.y + f.height, sheet.height) << "frame " << i;
  }
}

uint32_t sheetDigest(const ArtSheet& sheet) {
  Digest d;
  d.add(static_cast<uint32_t>(sheet.width));
  d.add(static_cast<uint32_t>(sheet.height));
  d.add(sheet.hasShadow ? 1 : 0);
  for (const ArtFrame& f : sheet.frames) {
    for (int v : {f.x, f.y, f.width, f.height}) d.add(static_cast<uint32_t>(v));
    for (uint8_t p : f.pixels) d.add(p);
  }
  return d.hash;
}

uint32_t sectionDigest(const VoxelSectionArt& section) {
  Digest d;
  for (int v : {section.sizeX, section.sizeY, section.sizeZ}) d.add(static_cast<uint32_t>(v));
  for (int v : section.minBounds) d.add(static_cast<uint32_t>(v));
  for (const ArtVoxel& v : section.voxels) {
    // Packs the position into one word, eight bits per axis: x 1, y 2, z 3 gives 0x030201.
    d.add(v.x | (v.y << 8) | (v.z << 16));
    d.add(v.colour | (v.normal << 8));
  }
  return d.hash;
}

bool usesHouseColours(const ArtFrame& frame) {
  for (uint8_t p : frame.pixels) {
    if (ramps::kHouse.holds(p)) return true;
  }
  return false;
}

int opaquePixels(const ArtFrame& frame) {
  int n = 0;
  for (uint8_t p : frame.pixels) n += p != 0;
  return n;
}

}  // namespace veldrun::demo::testing
