/*
 * Turns each voxel's centre into a screen position, a depth and a shaded colour, then paints the
 * voxels from far to near as opaque squares, so nearer ones overwrite farther ones and no depth
 * buffer is needed. Painting has to wait until all voxels are projected, because their common
 * extent fixes the size and origin of the bitmap. An extent that is not finite or too large throws
 * before a bitmap is allocated.
 */
#include "engine/data/formats/vxl/voxel_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/error.h"

namespace veldrun {

namespace {

struct ProjectedVoxel {
  double x = 0, y = 0, depth = 0;
  uint8_t r = 0, g = 0, b = 0;
};

// Column 3 is the translation. The bottom row is never read, so the matrix is taken to be affine.
std::array<double, 3> transformPoint(const Matrix4& m, const std::array<double, 3>& p) {
  std::array<double, 3> out{};
  for (int row = 0; row < 3; ++row) {
    out[row] = m.at(row, 0) * p[0] + m.at(row, 1) * p[1] + m.at(row, 2) * p[2] + m.at(row, 3);
  }
  return out;
}

// Leaves out the translation, since a direction has no position, and normalises again because the
// matrix may scale. A zero vector stays zero and then gets only the base light.
std::array<double, 3> transformDirection(const Matrix4& m, const NormalVector& n) {
  std::array<double, 3> out{};
  for (int row = 0; row < 3; ++row) out[row] = m.at(row, 0) * n.x + m.at(row, 1) * n.y + m.at(row, 2) * n.z;
  const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
  if (length > 0) {
    for (double& v : out) v /= length;
  }
  return out;
}

}  // namespace

Bitmap renderVoxelPreview(const VxlFile& vxl, const HvaFile* hva, const Palette& palette,
                          const VoxelPreviewOptions& options) {
  const double yaw = M_PI / 4, pitch = M_PI / 6;
  const double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
  // Light from above, over the viewer's left shoulder.
  std::array<double, 3> light = {-0.4, 0.8, 1.0};
  const double lightLength = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
  for (double& v : light) v /= lightLength;

  std::vector<ProjectedVoxel> voxels;
  voxels.reserve(vxl.voxelCount);
  for (size_t s = 0; s < vxl.sections.size(); ++s) {
    const VxlSection& section = vxl.sections[s];
    // HVA sections are matched by index, not by name; a section past the end of the HVA uses its
    // own transform.
    const Matrix4 transform = hva && s < hva->sections.size()
                                  ? section.scaleHvaMatrix(hva->sections[s].getMatrix(0))
                                  : section.transfMatrix;
    const Vec3 scale = section.scale();
    const auto normals = section.getNormals();
    for (const VxlSpan& span : section.spans) {
      for (const Voxel& v : span.voxels) {
        // Adding 0.5 takes the middle of the cell: with a lower bound of -4 and a scale of 1,
        // voxel 3 sits at -0.5.
        const std::array<double, 3> local = {section.minBounds[0] + (v.x + 0.5) * scale[0],
                                             section.minBounds[1] + (v.y + 0.5) * scale[1],
                                             section.minBounds[2] + (v.z + 0.5) * scale[2]};
        const std::array<double, 3> p = transformPoint(transform, local);
        const std::array<double, 3> n = transformDirection(transform, lookupNormal(normals, v.normalIndex));
        // Faces turned away from the light keep 45 % of their colour, so a channel of 100 becomes
        // 45; max() stops them from going darker.
        const double lit = 0.45 + 0.55 * std::max(0.0, n[0] * light[0] + n[1] * light[1] + n[2] * light[2]);
        const Color c = palette.getColor(v.colorIndex);
        auto shade = [&](int channel) { return static_cast<uint8_t>(std::clamp(channel * lit, 0.0, 255.0)); };
        const double toward = p[0] * sy + p[1] * cy;  // along the ground toward the viewer
        // Height is subtracted because bitmap rows grow downwards. A larger depth means closer to
        // the viewer.
        voxels.push_back({(p[0] * cy - p[1] * sy) * options.pixelsPerUnit,
                          (toward * sp - p[2] * cp) * options.pixelsPerUnit, toward * cp + p[2] * sp,
                          shade(c.r), shade(c.g), shade(c.b)});
      }
    }
  }
  if (voxels.empty()) return {};
  double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (const ProjectedVoxel& v : voxels) {
    // Must come before the size arithmetic: a NaN could slip through min and max unnoticed, and a
    // non-finite value has no valid integer conversion.
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) throw Error("voxel model has non-finite transforms");
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
  }
  const int size = options.pixelsPerUnit;
  // One square is added because the extent runs between square positions: an extent of 10.2 with
  // size 4 and margin 4 gives 11 + 4 + 8 = 23.
  const double width = std::ceil(maxX - minX) + size + 2.0 * options.margin;
  const double height = std::ceil(maxY - minY) + size + 2.0 * options.margin;
  // Compared as doubles before any cast, and written as a negation so that NaN is refused too.
  if (!(width < kMaxBitmapSide && height < kMaxBitmapSide) ||
      !bitmapSizeAllowed(int64_t(width), int64_t(height))) {
    throw Error("voxel preview would be too large");
  }
  Bitmap out(static_cast<int>(width), static_cast<int>(height), PixelFormat::Rgba);
  // Being stable, the sort keeps file order for equal depths, so the same model gives the same
  // picture.
  std::stable_sort(voxels.begin(), voxels.end(),
                   [](const ProjectedVoxel& a, const ProjectedVoxel& b) { return a.depth < b.depth; });
  for (const ProjectedVoxel& v : voxels) {
    // The leftmost voxel lands on the margin: with size 4 and margin 4, -2 + 4 + 2 = 4.
    const int x0 = static_cast<int>(std::lround(v.x - minX - size / 2.0)) + options.margin + size / 2;
    const int y0 = static_cast<int>(std::lround(v.y - minY - size / 2.0)) + options.margin + size / 2;
    for (int y = std::max(0, y0); y < std::min(out.height(), y0 + size); ++y) {
      for (int x = std::max(0, x0); x < std::min(out.width(), x0 + size); ++x) {
        uint8_t* pixel = out.pixel(x, y);
        pixel[0] = v.r, pixel[1] = v.g, pixel[2] = v.b, pixel[3] = 255;
      }
    }
  }
  return out;
}

}  // namespace veldrun
