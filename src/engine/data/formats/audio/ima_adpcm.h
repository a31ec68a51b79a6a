// IMA ADPCM as WAV format 17 stores it: blocks with a 4-byte header per
// channel (first sample, step index), then 4-bit codes, low nibble first;
// stereo blocks interleave the channels in groups of 4 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace veldrun {

// Samples one block holds, from the block size and channel count (0 when a
// block cannot hold the channel headers).
int imaSamplesPerBlock(int blockAlign, int channels);

// Decodes whole blocks (a short last block as far as it goes) to interleaved
// 16-bit samples.
std::vector<int16_t> decodeImaAdpcm(std::span<const uint8_t> data, int channels, int blockAlign);

// Encodes interleaved samples into blocks of `blockAlign` bytes (the last
// block padded with silence).
std::vector<uint8_t> encodeImaAdpcm(std::span<const int16_t> samples, int channels, int blockAlign);

}  // namespace veldrun
