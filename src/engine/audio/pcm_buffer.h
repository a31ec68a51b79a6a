// PcmBuffer: a decoded sound as the mixer reads it, interleaved float samples
// (mono or stereo) at the sound's own rate. Never changed once made, so the
// audio thread reads it without locks while the main thread holds it alive.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "common/error.h"

namespace veldrun::audio {

class PcmBuffer {
 public:
  // `samples` interleaved; channels 1 or 2, a positive rate (else Error).
  PcmBuffer(std::vector<float> samples, int channels, int sampleRate);

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  std::span<const float> samples() const { return samples_; }
  size_t byteSize() const { return samples_.size() * sizeof(float); }

 private:
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
};

using SharedPcm = std::shared_ptr<const PcmBuffer>;

// A playable WAV (16- or 8-bit PCM, the form WavFile::getData hands out) as
// a buffer; throws WavError for anything else.
SharedPcm pcmFromWav(std::span<const uint8_t> wav);
// Interleaved 16-bit samples as a buffer.
SharedPcm pcmFromInt16(std::span<const int16_t> samples, int channels, int sampleRate);

}  // namespace veldrun::audio
