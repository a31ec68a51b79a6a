// MP3 music files: the frames found and decoded through FFmpeg.
#include "engine/data/formats/audio/mp3_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  Mp3File(Bytes(bytes.begin(), bytes.end())).decode();
}

// An MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz, mono) and silent data.
Bytes silentFrames(int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) {
    const Bytes header = {0xFF, 0xFB, 0x90, 0xC4};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), 417 - header.size(), 0);
  }
  return out;
}

std::vector<Bytes> seeds() {
  Bytes tagged = bytesOf(std::string("ID3\x03\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0'));
  const Bytes frames = silentFrames(4);
  tagged.insert(tagged.end(), frames.begin(), frames.end());
  return {silentFrames(8), tagged};
}

}  // namespace
VELDRUN_FUZZ_TARGET(mp3, read, seeds, ".mp3")
}  // namespace veldrun::fuzz
