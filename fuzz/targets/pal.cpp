// PAL palettes.
#include "engine/data/formats/palette/pal_writer.h"
#include "engine/data/formats/palette/palette.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  Palette::fromFile(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.pal"));
}

std::vector<Bytes> seeds() {
  std::vector<Color> colors;
  // Multiplying by 7, which shares no factor with 256, gives each green value once: entry 100 is
  // {100, 188, 155}, since 700 % 256 = 188.
  for (int i = 0; i < 256; ++i) colors.push_back({i, (i * 7) % 256, 255 - i});
  return {writePalFile(Palette::fromColors(colors))};
}

}  // namespace
VELDRUN_FUZZ_TARGET(pal, read, seeds, ".pal")
}  // namespace veldrun::fuzz
