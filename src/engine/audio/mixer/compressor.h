// The Effect channel's fixed compressor: many explosions at once get louder
// only gently instead of clipping the mix. A stereo-linked peak follower with
// a hard knee; material below the threshold passes untouched, so a single
// sound keeps its level exactly.
#pragma once

#include <span>

namespace veldrun::audio {

class Compressor {
 public:
  static constexpr float kThreshold = 0.5f;  // -6 dB of full scale
  static constexpr float kRatio = 4.0f;
  static constexpr float kAttackSeconds = 0.005f;
  static constexpr float kReleaseSeconds = 0.15f;

  explicit Compressor(int sampleRate);

  // Compresses interleaved stereo in place.
  void process(std::span<float> stereo);

 private:
  float attack_;
  float release_;
  float envelope_ = 0;
};

}  // namespace veldrun::audio
