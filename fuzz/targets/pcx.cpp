// PCX images of all three kinds, decoded to RGBA.
#include "engine/data/formats/pcx/pcx_file.h"
#include "engine/data/formats/pcx/pcx_writer.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  PcxFile pcx(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.pcx"));
}

std::vector<Bytes> seeds() {
  std::vector<Color> palette(256);
  for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = {i, 255 - i, i / 2};
  // Twelve bytes fit all three shapes: 4 x 3 indexed pixels, 2 x 2 RGB pixels of three bytes, and
  // one planar row of 12. 0xC1 and 0xFF have both top bits set, as PCX run markers do, so they
  // need escaping.
  const Bytes indices = {0, 1, 0xC1, 0xFF, 7, 7, 7, 7, 2, 3, 4, 5};
  return {writeIndexedPcx(4, 3, indices, palette), writeRgbPcx(2, 2, indices),
          writePlanarPcx(12, 1, 4, indices, std::span(palette).first(16))};
}

}  // namespace
VELDRUN_FUZZ_TARGET(pcx, read, seeds, ".pcx")
}  // namespace veldrun::fuzz
