/*
 * Models are drawn into a dense byte grid and then exported as a sparse list of coloured voxels
 * with normals. Drawing goes through set, which drops cells outside the grid, and reading through
 * at, which reports them as empty. toSection relies on that when it looks at the neighbours of
 * border voxels, and asks nearestNormal for the table entry that fits each direction.
 */
#include "demo/art/voxel_model.h"

#include <cmath>

namespace veldrun::demo {

VoxelCanvas::VoxelCanvas(int sizeX, int sizeY, int sizeZ)
    : sx_(sizeX), sy_(sizeY), sz_(sizeZ), cells_(static_cast<size_t>(sizeX) * sizeY * sizeZ, 0) {}

uint8_t VoxelCanvas::at(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= sx_ || y >= sy_ || z >= sz_) return 0;
  // x varies fastest, then y, then z; set must use the same formula.
  return cells_[(static_cast<size_t>(z) * sy_ + y) * sx_ + x];
}

void VoxelCanvas::set(int x, int y, int z, uint8_t colour) {
  if (x < 0 || y < 0 || z < 0 || x >= sx_ || y >= sy_ || z >= sz_) return;
  cells_[(static_cast<size_t>(z) * sy_ + y) * sx_ + x] = colour;
}

void VoxelCanvas::fill(int x0, int y0, int z0, int x1, int y1, int z1, uint8_t colour,
                       const std::function<bool(int, int, int)>& keep) {
  for (int z = z0; z < z1; ++z) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!keep || keep(x, y, z)) set(x, y, z, colour);
      }
    }
  }
}

void VoxelCanvas::cylinder(int axis, int a2, int b2, int r2, int from, int to, uint8_t colour) {
  // (a, b) are the two coordinates across the axis, in order (y, z) for axis 0 and (x, z) for axis 1.
  for (int t = from; t < to; ++t) {
    for (int b = 0; b < sz_; ++b) {
      for (int a = 0; a < (axis == 0 ? sy_ : sx_); ++a) {
        // Distances are taken from cell centres in doubled units, so centre 4 lies between cells 1
        // and 2, which give -1 and 1.
        const int da = 2 * a + 1 - a2, db = 2 * b + 1 - b2;
        if (da * da + db * db > r2 * r2) continue;
        if (axis == 0) {
          set(t, a, b, colour);
        } else {
          set(a, t, b, colour);
        }
      }
    }
  }
}

uint8_t nearestNormal(NormalTable table, int dx, int dy, int dz) {
  // The table is turned into fixed point once per call so that the choice is
  // exact integer arithmetic whatever the machine.
  int64_t best = INT64_MIN;
  uint8_t bestIndex = 0;
  // The index must fit a byte, so entries past 256 are ignored. An empty table yields 0, and on a
  // tie the lowest index wins.
  for (size_t i = 0; i < table.size() && i < 256; ++i) {
    const int64_t x = std::lround(table[i][0] * 4096.0), y = std::lround(table[i][1] * 4096.0),
                  z = std::lround(table[i][2] * 4096.0);
    const int64_t d = x * dx + y * dy + z * dz;
    if (d > best) {
      best = d;
      bestIndex = static_cast<uint8_t>(i);
    }
  }
  return bestIndex;
}

VoxelSectionArt VoxelCanvas::toSection(std::string name, std::array<int, 3> minBounds,
                                       NormalTable normals) const {
  VoxelSectionArt section;
  section.name = std::move(name);
  section.sizeX = sx_;
  section.sizeY = sy_;
  section.sizeZ = sz_;
  section.minBounds = minBounds;
  section.maxBounds = {minBounds[0] + sx_, minBounds[1] + sy_, minBounds[2] + sz_};
  // z runs innermost, so the voxels of a column are listed together from bottom to top.
  for (int y = 0; y < sy_; ++y) {
    for (int x = 0; x < sx_; ++x) {
      for (int z = 0; z < sz_; ++z) {
        const uint8_t colour = at(x, y, z);
        if (colour == 0) continue;
        int dx = 0, dy = 0, dz = 0;
        bool surface = false;
        for (int oz = -1; oz <= 1; ++oz) {
          for (int oy = -1; oy <= 1; ++oy) {
            for (int ox = -1; ox <= 1; ++ox) {
              if (at(x + ox, y + oy, z + oz) != 0) continue;
              // Face neighbours count most, corners least.
              const int weight = 4 - (ox != 0) - (oy != 0) - (oz != 0);
              // In the middle of a flat top the nine empty cells above give dz = 3 + 4 * 2 + 4 * 1
              // = 15, while dx and dy cancel out.
              dx += ox * weight;
              dy += oy * weight;
              dz += oz * weight;
              surface = true;
            }
          }
        }
        // Hidden voxels stay so that the mesh has no inner faces; they point up.
        if (!surface || (dx == 0 && dy == 0 && dz == 0)) {
          // Exposed voxels can land here too: around a lone voxel the opposite directions cancel
          // to zero.
          dx = dy = 0;
          dz = 1;
        }
        // Coordinates are stored in bytes, so a grid may have at most 256 cells along an axis.
        section.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z),
                                  colour, nearestNormal(normals, dx, dy, dz)});
      }
    }
  }
  return section;
}

}  // namespace veldrun::demo
