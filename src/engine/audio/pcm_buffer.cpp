/*
 * Converts 8- and 16-bit integer samples to floats and wraps them in a shared, constant buffer.
 * Both conversion functions end in the buffer's constructor, which checks the channel count and
 * rate, so its errors reach their callers as well.
 */
#include "engine/audio/pcm_buffer.h"

#include <string>

#include "engine/data/formats/audio/wav_file.h"

namespace veldrun::audio {

PcmBuffer::PcmBuffer(std::vector<float> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
  // Must come before anything calls frames(), which divides by the channel count.
  if (channels_ < 1 || channels_ > 2)
    throw Error("A sound needs 1 or 2 channels, not " + std::to_string(channels_));
  if (sampleRate_ <= 0) throw Error("A sound needs a positive sample rate");
  // Five stereo samples make two frames, so the fifth is dropped.
  samples_.resize(frames() * static_cast<size_t>(channels_));  // whole frames only
}

SharedPcm pcmFromInt16(std::span<const int16_t> samples, int channels, int sampleRate) {
  std::vector<float> out(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) out[i] = static_cast<float>(samples[i]) / 32768.0f;
  return std::make_shared<const PcmBuffer>(std::move(out), channels, sampleRate);
}

SharedPcm pcmFromWav(std::span<const uint8_t> wav) {
  const WavChunks chunks = WavChunks::parse(wav);
  const WavFormat& format = chunks.format;
  // Format tag 1 is integer PCM.
  if (format.formatTag != 1 || (format.bitsPerSample != 16 && format.bitsPerSample != 8)) {
    throw WavError("Unsupported WAV format " + std::to_string(format.formatTag) + " with " +
                   std::to_string(format.bitsPerSample) + " bits per sample");
  }
  // The upper bound also keeps the rate within the int it is cast to below.
  if (format.sampleRate == 0 || format.sampleRate > 384000) throw WavError("Unusable WAV sample rate");
  std::vector<float> out;
  if (format.bitsPerSample == 16) {
    // Rounds down, so an odd last byte is ignored and the loop never reads past the data.
    out.resize(chunks.data.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      // Low byte first: 00 80 gives 0x8000, which is -32768 as a signed value and -1.0 as a float.
      const auto sample = static_cast<int16_t>(chunks.data[2 * i] | (chunks.data[2 * i + 1] << 8));
      out[i] = static_cast<float>(sample) / 32768.0f;
    }
  } else {
    out.resize(chunks.data.size());
    // 8-bit WAV samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about 0.99.
    for (size_t i = 0; i < out.size(); ++i) out[i] = (static_cast<float>(chunks.data[i]) - 128.0f) / 128.0f;
  }
  return std::make_shared<const PcmBuffer>(std::move(out), format.channels,
                                           static_cast<int>(format.sampleRate));
}

}  // namespace veldrun::audio
