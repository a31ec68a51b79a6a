/*
 * Renders notes to 16-bit mono samples. Each note is added into a shared 32-bit buffer, sized
 * beforehand to the end of the latest note, and the sums are clipped to 16 bits only after the
 * last note is in. A note's pitch drives a 32-bit phase whose wrap-around is one full wave.
 */
#include "demo/sounds/synth.h"

#include <algorithm>

namespace veldrun::demo {

namespace {

constexpr int32_t kFullScale = 32767;

// Widens before multiplying and rounds down: 5 ms is 110 samples (110.25).
int64_t samplesOf(int ms) {
  return static_cast<int64_t>(ms) * kSampleRate / 1000;
}

// sin of the phase (a full turn is 2^32), scaled to ±kFullScale, by
// Bhaskara's rational approximation on each half turn (error below 0.2 %).
int32_t phaseSine(uint32_t phase) {
  // At a quarter turn t is 16384 and x is 2^28, so the value is 2^32 * 32767 / 2^32 = 32767, the
  // peak. The divisor never falls below 2^32.
  const int64_t t = (phase >> 16) & 0x7FFF;  // position within the half turn, 0..32767
  const int64_t x = t * (32768 - t);         // up to 2^28
  const int64_t value = 16 * x * kFullScale / (5 * (int64_t{1} << 30) - 4 * x);
  return static_cast<int32_t>(phase & 0x80000000u ? -value : value);
}

int32_t waveSample(Wave wave, uint32_t phase, int32_t noise) {
  switch (wave) {
    case Wave::Sine:
      return phaseSine(phase);
    case Wave::Square:
      return phase & 0x80000000u ? -kFullScale : kFullScale;
    case Wave::Triangle: {
      // Starts at its peak, reaches -32768 at half a turn and climbs back. The peak, 32768, is one
      // more than 16 bits hold, which the final clamp absorbs.
      const int32_t ramp = static_cast<int32_t>(phase >> 16) - 32768;  // -32768..32767
      return 2 * (ramp < 0 ? -ramp : ramp) - 32768;
    }
    case Wave::Saw:
      return static_cast<int32_t>(phase >> 16) - 32768;
    case Wave::Noise:
      return noise;
  }
  return 0;
}

// A state of 0 would stay 0 for good, so mixNote swaps a zero seed for a fixed constant.
uint32_t xorshift(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void mixNote(const Note& note, std::vector<int32_t>& mix) {
  const int64_t start = samplesOf(note.startMs);
  // The minimum of one sample keeps the divisions below from dividing by zero.
  const int64_t length = std::max<int64_t>(1, samplesOf(note.lengthMs));
  const int64_t attack = std::max<int64_t>(1, samplesOf(note.attackMs));
  const int64_t release = std::max<int64_t>(1, samplesOf(note.releaseMs));
  const int64_t endHz = note.endHz > 0 ? note.endHz : note.hz;
  uint32_t phase = 0;
  uint32_t noiseState = note.seed == 0 ? 0x2545F491u : note.seed;
  int32_t noise = 0;
  for (int64_t i = 0; i < length; ++i) {
    const int64_t hz = note.hz + (endHz - note.hz) * i / length;
    // One turn is 2^32, so 440 Hz advances by 85704562 a sample, about 50 samples a wave.
    const uint32_t step = static_cast<uint32_t>((hz << 32) / kSampleRate);
    // Noise holds each value for one period of the pitch: low pitches rumble.
    if (note.wave == Wave::Noise && (phase + step < phase || i == 0))
      noise = static_cast<int32_t>(xorshift(noiseState) & 0xFFFF) - 32768;
    // Loudness in 1024ths: 55 samples into a 110-sample attack it is 512. Where attack and release
    // overlap, both factors apply.
    int64_t envelope = 1024;
    if (i < attack) envelope = envelope * i / attack;
    if (length - i < release) envelope = envelope * (length - i) / release;
    const int64_t sample = waveSample(note.wave, phase, noise) * note.level / 100 * envelope / 1024;
    // The index is unchecked: it relies on renderNotes computing the same start and length, and on
    // notes not starting before 0.
    mix[static_cast<size_t>(start + i)] += static_cast<int32_t>(sample);
    phase += step;
  }
}

}  // namespace

// An empty list gives no samples.
std::vector<int16_t> renderNotes(const std::vector<Note>& notes) {
  int64_t total = 0;
  for (const Note& note : notes)
    total = std::max(total, samplesOf(note.startMs) + std::max<int64_t>(1, samplesOf(note.lengthMs)));
  std::vector<int32_t> mix(static_cast<size_t>(total), 0);
  for (const Note& note : notes) mixNote(note, mix);
  std::vector<int16_t> samples(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    samples[i] = static_cast<int16_t>(std::clamp(mix[i], -kFullScale - 1, kFullScale));
  return samples;
}

std::vector<uint8_t> pcmBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  bytes.reserve(samples.size() * 2);
  for (int16_t sample : samples) {
    // Unsigned, so the shift yields the plain high byte: -2 is 0xFFFE and is stored as FE, FF.
    const auto value = static_cast<uint16_t>(sample);
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  return bytes;
}

}  // namespace veldrun::demo
