/*
 * Converts a generated tone to MP3 and inspects the bits of the first audio frame header, so the
 * output format is checked without a decoder. Input that is not a WAV, including empty input, must
 * raise MediaConversionError.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/data_stream.h"
#include "engine/storage/theme_converter.h"

namespace veldrun {
namespace {

// A mono 16-bit PCM WAV of a tone.
std::vector<uint8_t> toneWav(int sampleRate, int samples) {
  DataStream out;
  out.writeString("RIFF").writeUint32(36 + samples * 2).writeString("WAVE");
  out.writeString("fmt ").writeUint32(16).writeUint16(1).writeUint16(1);
  out.writeUint32(static_cast<uint32_t>(sampleRate)).writeUint32(static_cast<uint32_t>(sampleRate * 2));
  out.writeUint16(2).writeUint16(16);
  out.writeString("data").writeUint32(static_cast<uint32_t>(samples * 2));
  for (int i = 0; i < samples; ++i) {
    out.writeInt16(static_cast<int16_t>(8000 * std::sin(i * 0.05)));
  }
  return out.toBytes();
}

// The first MPEG audio frame header after an optional ID3v2 tag.
size_t firstFrame(const std::vector<uint8_t>& mp3) {
  size_t at = 0;
  if (mp3.size() > 10 && mp3[0] == 'I' && mp3[1] == 'D' && mp3[2] == '3') {
    // The tag stores its size as four bytes of 7 bits each, not counting its own 10-byte header.
    // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the search starts at 267.
    at = 10 + (size_t{mp3[6]} << 21 | size_t{mp3[7]} << 14 | size_t{mp3[8]} << 7 | mp3[9]);
  }
  while (at + 1 < mp3.size() && !(mp3[at] == 0xFF && (mp3[at + 1] & 0xE0) == 0xE0)) ++at;
  // If no frame start (eleven set bits) is found, this is the last byte or later, and the caller's
  // check of frame + 3 fails.
  return at;
}

TEST(ThemeConverter, WavBecomesMp3At22050Hertz) {
  // One second at 44100 Hz, so the converter has to halve the rate to pass.
  std::vector<uint8_t> mp3 = convertWavToMp3(toneWav(44100, 44100));
  size_t frame = firstFrame(mp3);
  ASSERT_LT(frame + 3, mp3.size());
  // MPEG-2 (version bits 10), layer III (01), sample-rate index 0: 22050 Hz.
  EXPECT_EQ((mp3[frame + 1] >> 3) & 0x3, 0x2);
  EXPECT_EQ((mp3[frame + 1] >> 1) & 0x3, 0x1);
  EXPECT_EQ((mp3[frame + 2] >> 2) & 0x3, 0x0);
}

TEST(ThemeConverter, RejectsWhatIsNotAWav) {
  std::string junk = "not a wave file at all";
  EXPECT_THROW(convertWavToMp3({reinterpret_cast<const uint8_t*>(junk.data()), junk.size()}),
               MediaConversionError);
  EXPECT_THROW(convertWavToMp3({}), MediaConversionError);
}

}  // namespace
}  // namespace veldrun
