#include "engine/data/formats/vxl/voxel_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace veldrun {

namespace {

// Builds the indexed mesh, sharing vertices that agree in every attribute.
class MeshBuilder {
 public:
  MeshBuilder(const VxlSection& section, ModelQuality quality)
      : section_(section), scale_(section.scale()), normals_(section.getNormals()), quality_(quality) {
    // Normal indices whose table vectors are equal (mode 4 repeats its last
    // entry) give equal vertices, so they share one key.
    for (int i = 0; i < 256; ++i) {
      const NormalVector n = lookupNormal(normals_, i);
      int first = i;
      for (int j = 0; j < i; ++j) {
        const NormalVector m = lookupNormal(normals_, j);
        if (m.x == n.x && m.y == n.y && m.z == n.z) {
          first = j;
          break;
        }
      }
      canonicalNormal_[static_cast<size_t>(i)] = static_cast<uint8_t>(first);
    }
    // Surface voxels are about a third of a solid hull: room for their corners up front.
    index_.reserve(section.voxelCount() * 2);
  }

  // Corners in grid coordinates, counter-clockwise seen from the front.
  void addQuad(const std::array<std::array<int, 3>, 4>& corners, uint32_t value) {
    uint32_t ids[4];
    for (int i = 0; i < 4; ++i) ids[i] = vertex(corners[static_cast<size_t>(i)], value);
    mesh_.indices.insert(mesh_.indices.end(), {ids[0], ids[1], ids[2], ids[0], ids[2], ids[3]});
  }

  VoxelMesh finish() {
    if (quality_ == ModelQuality::Low) smoothNormals();
    mesh_.computeBounds();
    return std::move(mesh_);
  }

 private:
  // Vertices agree in every attribute exactly when they share a grid corner
  // and the attributes their value gives, so that pair is the merge key.
  uint32_t vertex(const std::array<int, 3>& grid, uint32_t value) {
    const bool high = quality_ == ModelQuality::High;
    const uint64_t attributesKey = high ? (value & 0xFF00) | canonicalNormal_[value & 0xFF] : value & 0xFF;
    const uint64_t key =
        ((uint64_t(grid[0]) * 257 + uint64_t(grid[1])) * 257 + uint64_t(grid[2])) << 16 | attributesKey;
    auto [it, added] = index_.try_emplace(key, static_cast<uint32_t>(mesh_.vertexCount()));
    if (!added) return it->second;
    float attributes[9];
    for (int axis = 0; axis < 3; ++axis)
      attributes[axis] = section_.minBounds[axis] + grid[axis] * scale_[axis];
    const NormalVector n = high ? lookupNormal(normals_, static_cast<int>(value & 0xFF)) : NormalVector{};
    attributes[3] = n.x, attributes[4] = n.y, attributes[5] = n.z;
    attributes[6] = static_cast<float>(high ? value >> 8 : value) / 255.0f;
    attributes[7] = attributes[8] = 0;
    mesh_.positions.insert(mesh_.positions.end(), attributes, attributes + 3);
    mesh_.normals.insert(mesh_.normals.end(), attributes + 3, attributes + 6);
    mesh_.colors.insert(mesh_.colors.end(), attributes + 6, attributes + 9);
    return it->second;
  }

  // Area-weighted face normals summed per vertex.
  void smoothNormals() {
    std::vector<float>& n = mesh_.normals;
    std::fill(n.begin(), n.end(), 0.0f);
    const std::vector<float>& p = mesh_.positions;
    for (size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
      const uint32_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
      float e1[3], e2[3];
      for (int k = 0; k < 3; ++k) e1[k] = p[b * 3 + k] - p[a * 3 + k], e2[k] = p[c * 3 + k] - p[a * 3 + k];
      const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
      for (uint32_t v : {a, b, c}) {
        for (int k = 0; k < 3; ++k) n[v * 3 + k] += face[k];
      }
    }
    for (size_t v = 0; v < n.size(); v += 3) {
      const float length = std::sqrt(n[v] * n[v] + n[v + 1] * n[v + 1] + n[v + 2] * n[v + 2]);
      if (length > 0) n[v] /= length, n[v + 1] /= length, n[v + 2] /= length;
    }
  }

  const VxlSection& section_;
  Vec3 scale_;
  std::span<const NormalVector> normals_;
  ModelQuality quality_;
  VoxelMesh mesh_;
  std::array<uint8_t, 256> canonicalNormal_{};
  std::unordered_map<uint64_t, uint32_t> index_;
};

// The value of every grid cell: 0 empty, else normalIndex + 256 × colorIndex
// (colorIndex alone in low quality).
std::vector<uint32_t> cellValues(const VxlSection& section, ModelQuality quality) {
  std::vector<uint32_t> values(static_cast<size_t>(section.sizeX) * section.sizeY * section.sizeZ, 0);
  for (const VxlSpan& span : section.spans) {
    for (const Voxel& v : span.voxels) {
      if (v.x >= section.sizeX || v.y >= section.sizeY || v.z >= section.sizeZ) continue;
      values[v.x + static_cast<size_t>(v.y) * section.sizeX +
             static_cast<size_t>(v.z) * section.sizeX * section.sizeY] =
          quality == ModelQuality::High ? v.normalIndex + 256u * v.colorIndex : v.colorIndex;
    }
  }
  return values;
}

// Merges one slice's face mask (signed face values: positive faces look
// along +d, negative along −d) greedily into rectangles of equal value, each
// a quad on the plane d = `plane`. Clears the mask as it goes.
void addSliceQuads(std::vector<int64_t>& mask, const std::array<int, 3>& dims, int d, int plane,
                   MeshBuilder& builder) {
  const int u = (d + 1) % 3, v = (d + 2) % 3;
  auto maskAt = [&](int i, int j) -> int64_t& { return mask[i + static_cast<size_t>(j) * dims[u]]; };
  auto rowMatches = [&](int i, int j, int w, int64_t m) {
    for (int k = 0; k < w; ++k) {
      if (maskAt(i + k, j) != m) return false;
    }
    return true;
  };
  auto add = [](std::array<int, 3> a, const std::array<int, 3>& b) {
    for (int k = 0; k < 3; ++k) a[k] += b[k];
    return a;
  };
  for (int j = 0; j < dims[v]; ++j) {
    for (int i = 0; i < dims[u];) {
      const int64_t m = maskAt(i, j);
      if (m == 0) {
        ++i;
        continue;
      }
      int w = 1;
      while (i + w < dims[u] && maskAt(i + w, j) == m) ++w;
      int h = 1;
      while (j + h < dims[v] && rowMatches(i, j + h, w, m)) ++h;
      for (int y = 0; y < h; ++y) std::fill_n(&maskAt(i, j + y), w, 0);
      std::array<int, 3> c0{}, du{}, dv{};
      c0[d] = plane, c0[u] = i, c0[v] = j;
      du[u] = w;
      dv[v] = h;
      const auto c1 = add(c0, du), c2 = add(c1, dv), c3 = add(c0, dv);
      if (m > 0) {
        builder.addQuad({c0, c1, c2, c3}, static_cast<uint32_t>(m));
      } else {
        builder.addQuad({c0, c3, c2, c1}, static_cast<uint32_t>(-m));
      }
      i += w;
    }
  }
}

}  // namespace

void VoxelMesh::computeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = {};
    return;
  }
  boundsMin = {positions[0], positions[1], positions[2]};
  boundsMax = boundsMin;
  for (size_t i = 0; i < positions.size(); i += 3) {
    for (size_t axis = 0; axis < 3; ++axis) {
      boundsMin[axis] = std::min(boundsMin[axis], positions[i + axis]);
      boundsMax[axis] = std::max(boundsMax[axis], positions[i + axis]);
    }
  }
}

VoxelMesh meshVoxelSection(const VxlSection& section, ModelQuality quality) {
  const std::array<int, 3> dims = {section.sizeX, section.sizeY, section.sizeZ};
  const std::vector<uint32_t> values = cellValues(section, quality);
  auto valueAt = [&](const std::array<int, 3>& p) {
    return values[p[0] + static_cast<size_t>(p[1]) * dims[0] + static_cast<size_t>(p[2]) * dims[0] * dims[1]];
  };
  MeshBuilder builder(section, quality);
  std::vector<int64_t> mask;
  for (int d = 0; d < 3; ++d) {
    const int u = (d + 1) % 3, v = (d + 2) % 3;
    mask.assign(static_cast<size_t>(dims[u]) * dims[v], 0);
    std::array<int, 3> p{};
    for (int q = -1; q < dims[d]; ++q) {
      // The faces between the cells at q and q + 1 along d.
      for (p[v] = 0; p[v] < dims[v]; ++p[v]) {
        for (p[u] = 0; p[u] < dims[u]; ++p[u]) {
          p[d] = q;
          const uint32_t a = q >= 0 ? valueAt(p) : 0;
          p[d] = q + 1;
          const uint32_t b = q + 1 < dims[d] ? valueAt(p) : 0;
          mask[p[u] + static_cast<size_t>(p[v]) * dims[u]] = (a != 0) == (b != 0) ? 0
                                                             : a != 0             ? int64_t{a}
                                                                                  : -int64_t{b};
        }
      }
      addSliceQuads(mask, dims, d, q + 1, builder);
    }
  }
  return builder.finish();
}

}  // namespace veldrun
