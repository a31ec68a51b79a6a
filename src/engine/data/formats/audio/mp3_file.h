// Mp3File: a music file (theme MP3s in the user's music folder) decoded from
// memory to interleaved 16-bit PCM through the FFmpeg libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/error.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(AudioDecodeError, Error, "Could not decode audio");

struct PcmAudio {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};

class Mp3File {
 public:
  static constexpr const char* kDefaultName = "unknown.mp3";
  // The longest decoded music kept in memory (about 30 minutes of stereo 48 kHz).
  static constexpr size_t kMaxDecodedSamples = size_t{48000} * 2 * 60 * 30;

  explicit Mp3File(std::vector<uint8_t> bytes, std::string name = kDefaultName)
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  explicit Mp3File(const VirtualFile& file);

  const std::string& name() const { return name_; }
  std::string_view mimeType() const { return "audio/mp3"; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // Throws AudioDecodeError when FFmpeg cannot read the data as audio.
  PcmAudio decode() const;

 private:
  std::vector<uint8_t> bytes_;
  std::string name_;
};

}  // namespace veldrun
