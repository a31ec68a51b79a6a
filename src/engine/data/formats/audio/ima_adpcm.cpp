/*
 * Turns 16-bit samples into 4-bit ADPCM codes and back, one block at a time. Both directions run
 * on one ChannelState per channel: decode applies a code to a running prediction, and encode picks
 * a code and then decodes it itself, so both sides pass through the same states. A block opens
 * with every channel's first sample and step index, which lets decoding start afresh at any block.
 * imaSamplesPerBlock judges the block size for both directions, and its 0 makes them return
 * nothing.
 */
#include "engine/data/formats/audio/ima_adpcm.h"

#include <algorithm>
#include <array>

namespace veldrun {

namespace {

constexpr std::array<int, 89> kStepTable = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole code. Bit 3 is the sign, so both halves match; small differences step back
// one entry in kStepTable, large ones move up by as many as eight.
constexpr std::array<int, 16> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct ChannelState {
  int predictor = 0;
  int stepIndex = 0;

  int16_t decode(uint8_t code) {
    const int step = kStepTable[static_cast<size_t>(stepIndex)];
    int diff = step >> 3;
    if (code & 1) diff += step >> 2;
    if (code & 2) diff += step >> 1;
    if (code & 4) diff += step;
    if (code & 8) diff = -diff;
    predictor = std::clamp(predictor + diff, -32768, 32767);
    stepIndex = std::clamp(stepIndex + kIndexTable[code], 0, 88);
    return static_cast<int16_t>(predictor);
  }

  // The code whose decoding comes nearest to `sample`; decodes it to stay in step.
  uint8_t encode(int sample) {
    // From a fresh state, sample 10 meets step 7: bit 4 leaves 3, bit 2 leaves 0, giving code 6,
    // which decodes to 10 and moves stepIndex to 6.
    const int step = kStepTable[static_cast<size_t>(stepIndex)];
    int diff = sample - predictor;
    uint8_t code = 0;
    if (diff < 0) code = 8, diff = -diff;
    if (diff >= step) code |= 4, diff -= step;
    if (diff >= step >> 1) code |= 2, diff -= step >> 1;
    if (diff >= step >> 2) code |= 1;
    // Moves predictor to the value a decoder will have, not to the true sample, so coding errors
    // do not pile up.
    decode(code);
    return code;
  }
};

constexpr int kHeaderBytes = 4;
constexpr int kGroupBytes = 4;  // bytes of one channel before the next channel's turn

}  // namespace

int imaSamplesPerBlock(int blockAlign, int channels) {
  if (channels < 1 || blockAlign < kHeaderBytes * channels) return 0;
  return (blockAlign - kHeaderBytes * channels) * 2 / channels + 1;
}

std::vector<int16_t> decodeImaAdpcm(std::span<const uint8_t> data, int channels, int blockAlign) {
  std::vector<int16_t> out;
  const int perBlock = imaSamplesPerBlock(blockAlign, channels);
  // Zero also covers channels below 1, so neither block nor ch can be 0 from here on.
  if (perBlock == 0) return out;
  const size_t block = static_cast<size_t>(blockAlign);
  const size_t ch = static_cast<size_t>(channels);
  out.reserve((data.size() / block + 1) * static_cast<size_t>(perBlock) * ch);
  for (size_t start = 0; start + kHeaderBytes * ch <= data.size(); start += block) {
    std::span<const uint8_t> bytes = data.subspan(start, std::min(block, data.size() - start));
    std::vector<ChannelState> states(ch);
    const size_t blockStart = out.size();
    for (size_t c = 0; c < ch; ++c) {
      const uint8_t* header = &bytes[c * kHeaderBytes];
      states[c].predictor = static_cast<int16_t>(header[0] | header[1] << 8);
      // The file's byte can be as high as 255, past the 89 steps.
      states[c].stepIndex = std::clamp<int>(header[2], 0, 88);
      out.push_back(static_cast<int16_t>(states[c].predictor));
    }
    // Groups of 4 bytes (8 samples) per channel, channels taking turns; a short
    // last block gives each channel the codes it has in full.
    auto codeByteAt = [&](size_t k, size_t c) {
      // For stereo, k = 5 and c = 1 give 8 + (1 * 2 + 1) * 4 + 1 = 21.
      return kHeaderBytes * ch + ((k / kGroupBytes) * ch + c) * kGroupBytes + k % kGroupBytes;
    };
    // An even share can overrun a partial group. A stereo block of 14 bytes has 6 code bytes, 3
    // each, but the second channel's third would sit at 14, so both drop to 2 and every frame
    // stays complete.
    size_t codeBytes = (bytes.size() - kHeaderBytes * ch) / ch;
    while (codeBytes > 0 && codeByteAt(codeBytes - 1, ch - 1) >= bytes.size()) --codeBytes;
    out.resize(blockStart + ch * (1 + codeBytes * 2));
    for (size_t k = 0; k < codeBytes; ++k) {
      for (size_t c = 0; c < ch; ++c) {
        const uint8_t byte = bytes[codeByteAt(k, c)];
        const size_t sample = 1 + k * 2;
        out[blockStart + sample * ch + c] = states[c].decode(byte & 0x0F);
        out[blockStart + (sample + 1) * ch + c] = states[c].decode(byte >> 4);
      }
    }
  }
  return out;
}

std::vector<uint8_t> encodeImaAdpcm(std::span<const int16_t> samples, int channels, int blockAlign) {
  std::vector<uint8_t> out;
  const int perBlock = imaSamplesPerBlock(blockAlign, channels);
  // The perBlock test comes first because it keeps a channel count of 0 out of the modulo.
  if (perBlock == 0 || (blockAlign - kHeaderBytes * channels) % (kGroupBytes * channels) != 0) return out;
  const size_t ch = static_cast<size_t>(channels);
  const size_t frames = samples.size() / ch;
  auto sampleAt = [&](size_t frame, size_t c) -> int { return frame < frames ? samples[frame * ch + c] : 0; };
  // Lives across blocks, so the step index carries over while each header resets the predictor.
  std::vector<ChannelState> states(ch);
  const size_t groups = static_cast<size_t>(blockAlign - kHeaderBytes * channels) / (kGroupBytes * ch);
  // Runs at least once, so empty input gives one block of silence.
  for (size_t first = 0; first < std::max<size_t>(frames, 1); first += static_cast<size_t>(perBlock)) {
    for (size_t c = 0; c < ch; ++c) {
      states[c].predictor = sampleAt(first, c);
      const auto predictor = static_cast<uint16_t>(states[c].predictor);
      out.insert(out.end(), {static_cast<uint8_t>(predictor), static_cast<uint8_t>(predictor >> 8),
                             static_cast<uint8_t>(states[c].stepIndex), 0});
    }
    for (size_t g = 0; g < groups; ++g) {
      for (size_t c = 0; c < ch; ++c) {
        for (size_t k = 0; k < kGroupBytes; ++k) {
          // Frame `first` is in the header, so the codes start one frame later, eight frames to a
          // group.
          const size_t frame = first + 1 + g * 8 + k * 2;
          const uint8_t low = states[c].encode(sampleAt(frame, c));
          const uint8_t high = states[c].encode(sampleAt(frame + 1, c));
          out.push_back(static_cast<uint8_t>(low | high << 4));
        }
      }
    }
  }
  return out;
}

}  // namespace veldrun
