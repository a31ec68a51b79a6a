// WavFile: a sound as a complete WAV file. IMA ADPCM sounds are decoded to
// 16-bit PCM on first use; plain PCM is handed out as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/error.h"
#include "engine/data/data_stream.h"
#include "engine/data/virtual_file.h"

namespace veldrun {

VELDRUN_DEFINE_ERROR(WavError, Error, "Invalid WAV file");

struct WavFormat {
  int formatTag = 0;  // 1 PCM, 17 IMA ADPCM
  int channels = 0;
  uint32_t sampleRate = 0;
  uint32_t byteRate = 0;
  int blockAlign = 0;
  int bitsPerSample = 0;
};

// The parts of a WAV file; throws WavError when the chunks do not hold together.
struct WavChunks {
  WavFormat format;
  std::span<const uint8_t> data;
  std::optional<uint32_t> factSamples;

  static WavChunks parse(std::span<const uint8_t> bytes);
};

// The 44-byte RIFF header of a 16-bit PCM WAV whose data chunk holds `dataBytes`.
void writePcmWavHeader(DataStream& out, int channels, uint32_t sampleRate, uint32_t dataBytes);
// A 16-bit PCM WAV of interleaved samples.
std::vector<uint8_t> buildPcmWav(std::span<const int16_t> samples, int channels, uint32_t sampleRate);

class WavFile {
 public:
  WavFile() = default;
  explicit WavFile(std::vector<uint8_t> bytes) : raw_(std::move(bytes)) {}
  explicit WavFile(const VirtualFile& file);

  std::span<const uint8_t> getRawData() const { return raw_; }
  // The playable WAV, decoding IMA ADPCM on the first call (the raw bytes
  // are dropped then). Throws WavError without data or for a broken file.
  std::span<const uint8_t> getData();
  // The playable bytes once getData has run, else the raw ones (no decoding).
  std::span<const uint8_t> data() const { return isDecoded() ? std::span<const uint8_t>(decoded_) : raw_; }
  void setData(std::vector<uint8_t> bytes);
  bool isRawImaAdpcm() const;

 private:
  // A decoded WAV always has its header, so it is never empty.
  bool isDecoded() const { return !decoded_.empty(); }

  std::vector<uint8_t> raw_;
  std::vector<uint8_t> decoded_;  // the PCM made from IMA ADPCM, once getData has run
};

}  // namespace veldrun
