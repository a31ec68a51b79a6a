// VXL voxel models, and the meshes of their sections.
#include "engine/data/formats/vxl/voxel_mesh.h"
#include "engine/data/formats/vxl/vxl_file.h"
#include "engine/data/formats/vxl/vxl_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

// Meshing grows with the grid; larger sections are read but not meshed, so
// that the fuzzer keeps its pace.
constexpr size_t kMeshedCells = 64 * 64 * 64;

void read(std::span<const uint8_t> bytes) {
  const VxlFile vxl =
      VxlFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.vxl"));
  for (const VxlSection& section : vxl.sections) {
    if (size_t(section.sizeX) * section.sizeY * section.sizeZ > kMeshedCells) continue;
    meshVoxelSection(section, ModelQuality::High);
    meshVoxelSection(section, ModelQuality::Low);
  }
}

std::vector<Bytes> seeds() {
  VxlFile vxl;
  vxl.filename = "tank.vxl";
  VxlSection body;
  body.name = "body";
  body.sizeX = 3, body.sizeY = 2, body.sizeZ = 4;
  body.maxBounds = {3, 2, 4};
  body.spans = {{0, 0, {{0, 0, 0, 10, 1}, {0, 0, 1, 11, 2}}}, {2, 1, {{2, 1, 3, 12, 250}}}};
  VxlSection turret = body;
  turret.name = "turret";
  turret.normalsMode = 2;
  vxl.sections = {body, turret};
  return {writeVxlFile(vxl)};
}

}  // namespace
VELDRUN_FUZZ_TARGET(vxl, read, seeds, ".vxl")
}  // namespace veldrun::fuzz
