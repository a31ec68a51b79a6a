// A tiny synthesiser for the demo's sounds: notes of simple waveforms with a
// pitch glide and an attack/release envelope, mixed into 16-bit mono samples.
// Integer arithmetic only (phase accumulators, a polynomial sine, xorshift
// noise), so every run writes the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace veldrun::demo {

inline constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
  int startMs = 0;
  int lengthMs = 100;
  int hz = 440;    // pitch at the start
  int endHz = 0;   // pitch at the end (0: same as hz); glides linearly
  int level = 60;  // peak loudness in percent of full scale
  Wave wave = Wave::Sine;
  int attackMs = 5;
  int releaseMs = 40;  // fades out over the last releaseMs
  uint32_t seed = 1;   // noise generator
};

// The notes mixed (clipped to 16 bits), as long as the latest note ends.
std::vector<int16_t> renderNotes(const std::vector<Note>& notes);

// Little-endian bytes of the samples, as PCM banks and WAV files store them.
std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples);

}  // namespace veldrun::demo
