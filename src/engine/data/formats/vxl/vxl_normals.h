// The four standard VXL normals tables, chosen by a section's normals mode.
#pragma once

#include <cstdint>
#include <span>

namespace veldrun {

struct NormalVector {
  float x = 0;
  float y = 0;
  float z = 0;
};

// Mode 1 (16 entries), 2 (36), 3 (64) or 4 (245); any other mode logs a
// warning and gives mode 1.
std::span<const NormalVector> normalsTable(int normalsMode);
// Entry min(index, entries − 1).
NormalVector lookupNormal(std::span<const NormalVector> table, int normalIndex);

}  // namespace veldrun
