/*
 * Maps a section's normals mode to a table and clamps voxel indices into it, so that an unknown
 * mode or an index too large still yields a normal.
 */
#include "engine/data/formats/vxl/vxl_normals.h"

#include <algorithm>
#include <array>

#include "common/log.h"

namespace veldrun {

namespace {
#include "engine/data/formats/vxl/vxl_normals_table.inc"
}  // namespace

std::span<const NormalVector> normalsTable(int normalsMode) {
  switch (normalsMode) {
    case 1:
      return kNormalsMode1;
    case 2:
      return kNormalsMode2;
    case 3:
      return kNormalsMode3;
    case 4:
      return kNormalsMode4;
    default:
      log::warn("VxlFile", "Invalid normalsMode {}, defaulting to normals1.", normalsMode);
      return kNormalsMode1;
  }
}

NormalVector lookupNormal(std::span<const NormalVector> table, int normalIndex) {
  // Must come first: with no entries the clamp's upper limit would be -1, below its lower one.
  if (table.empty()) return {};
  // With 16 entries, index 200 gives entry 15.
  return table[static_cast<size_t>(std::clamp<int>(normalIndex, 0, static_cast<int>(table.size()) - 1))];
}

}  // namespace veldrun
