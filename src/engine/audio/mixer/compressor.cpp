/*
 * Follows the louder side of each stereo frame with an envelope and turns both sides down by one
 * shared gain, which keeps the balance between them.
 */
#include "engine/audio/mixer/compressor.h"

#include <algorithm>
#include <cmath>

namespace veldrun::audio {

// Each coefficient is the share of the old envelope kept per sample; over the attack or release
// time that falls to about 37 %.
Compressor::Compressor(int sampleRate)
    : attack_(std::exp(-1.0f / (kAttackSeconds * static_cast<float>(sampleRate)))),
      release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(sampleRate)))) {}

void Compressor::process(std::span<float> stereo) {
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    const float level = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
    const float coefficient = level > envelope_ ? attack_ : release_;
    envelope_ = coefficient * envelope_ + (1 - coefficient) * level;
    if (envelope_ <= kThreshold) continue;
    // Above the threshold the level grows by 1/ratio of what the input does.
    const float target = kThreshold * std::pow(envelope_ / kThreshold, 1 / kRatio);
    // An envelope of 1.0 gives a target of about 0.595, and so a gain of 0.595.
    const float gain = target / envelope_;
    stereo[i] *= gain;
    stereo[i + 1] *= gain;
  }
}

}  // namespace veldrun::audio
