// HvaFile: per-frame transforms of the sections of a voxel model (matched to
// the VXL sections by position).
#pragma once

#include <string>
#include <vector>

#include "common/error.h"
#include "engine/data/formats/vxl/matrix4.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(HvaError, Error, "Invalid HVA file");

struct HvaSection {
  std::string name;
  std::vector<Matrix4> matrices;  // one per frame

  // The matrix of a frame; identity when the section has no frames, and the
  // frame is taken modulo the frame count.
  Matrix4 getMatrix(int64_t frame) const;
};

struct HvaFile {
  std::string filename = "unknown.hva";
  std::vector<HvaSection> sections;

  // Throws HvaError when the frame and section counts do not fit the file.
  static HvaFile fromVirtualFile(const VirtualFile& file);
  static HvaFile fromStream(const DataStream& stream, std::string filename = "unknown.hva");
  int frameCount() const { return sections.empty() ? 0 : static_cast<int>(sections.front().matrices.size()); }
};

std::vector<uint8_t> writeHvaFile(const HvaFile& hva);

}  // namespace veldrun
