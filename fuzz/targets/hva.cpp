// HVA voxel animations.
#include "engine/data/formats/hva/hva_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  HvaFile hva =
      HvaFile::fromVirtualFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.hva"));
  // Asks for a frame past the end, so that the getter also meets an index out of range: with 3
  // frames, numbered 0 to 2, it asks for frame 4.
  for (const HvaSection& section : hva.sections) section.getMatrix(hva.frameCount() + 1);
}

std::vector<Bytes> seeds() {
  HvaFile hva;
  hva.filename = "tank.hva";
  for (const char* name : {"body", "turret"}) {
    HvaSection section{name, {}};
    for (int frame = 0; frame < 3; ++frame) {
      Matrix4 matrix = Matrix4::identity();
      // Gives each frame a different matrix (0, 1, 2 in this element), so the frames in the file
      // are not identical.
      matrix.at(0, 3) = static_cast<float>(frame);
      section.matrices.push_back(matrix);
    }
    hva.sections.push_back(section);
  }
  return {writeHvaFile(hva)};
}

}  // namespace
VELDRUN_FUZZ_TARGET(hva, read, seeds, ".hva")
}  // namespace veldrun::fuzz
