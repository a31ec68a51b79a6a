/*
 * Writes 256 colour triples whatever the palette's size, since getColor supplies black past its
 * end.
 */
#include "engine/data/formats/palette/pal_writer.h"

namespace veldrun {

std::vector<uint8_t> writePalFile(const Palette& palette) {
  std::vector<uint8_t> bytes;
  bytes.reserve(Palette::kPalFileSize);
  for (int i = 0; i < Palette::kMaxColors; ++i) {
    const Color c = palette.getColor(i);
    // Clamping before the division keeps each byte within 0..63; 255 becomes 63, which reads back
    // as 252.
    for (int channel : {c.r, c.g, c.b}) bytes.push_back(static_cast<uint8_t>(channelByte(channel) / 4));
  }
  return bytes;
}

}  // namespace veldrun
