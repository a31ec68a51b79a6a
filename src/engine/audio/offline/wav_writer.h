// WavWriter: interleaved stereo floats written as a 16-bit PCM WAV file as
// they come (the sizes in the header are set when it closes), saturating
// instead of wrapping.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace veldrun::audio {

class WavWriter {
 public:
  // Throws IOError when the file cannot be created.
  WavWriter(const std::filesystem::path& path, int sampleRate);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  void write(std::span<const float> stereo);
  // Sets the header's sizes; throws IOError when the file could not be written.
  void close();
  uint64_t frames() const { return frames_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  int sampleRate_;
  uint64_t frames_ = 0;
  bool closed_ = false;
};

// A float sample as 16 bits: clamped to full scale, non-finite as silence.
int16_t toPcm16(float sample);

}  // namespace veldrun::audio
