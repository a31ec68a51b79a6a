/*
 * Streams 16-bit stereo samples to disk behind a header whose sizes are not yet known. The
 * constructor writes a header for zero frames to reserve its space, write appends samples and
 * counts frames, and close goes back to the start to put in the real sizes. The destructor closes
 * too, for callers that did not.
 */
#include "engine/audio/offline/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/log.h"
#include "engine/data/data_stream.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/io_errors.h"

namespace veldrun::audio {

namespace {

constexpr int kChannels = 2;
// A data chunk larger than this would overflow the header's 32-bit sizes.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

std::vector<uint8_t> header(int sampleRate, uint64_t frames) {
  DataStream out;
  // Four bytes a frame (two channels of two bytes), so 1000 frames give 4000. Beyond the limit the
  // size is capped rather than wrapped.
  const uint64_t bytes = std::min<uint64_t>(frames * kChannels * 2, kMaxDataBytes);
  writePcmWavHeader(out, kChannels, static_cast<uint32_t>(sampleRate), static_cast<uint32_t>(bytes));
  return out.toBytes();
}

}  // namespace

int16_t toPcm16(float sample) {
  // Clamping does not remove a NaN, and rounding one to an integer has no defined result.
  if (!std::isfinite(sample)) return 0;
  // Symmetric scaling: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16384 after rounding.
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

WavWriter::WavWriter(const std::filesystem::path& path, int sampleRate)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), sampleRate_(sampleRate) {
  if (!out_) throw IOError("File \"" + path.string() + "\" could not be created");
  const std::vector<uint8_t> placeholder = header(sampleRate_, 0);
  out_.write(reinterpret_cast<const char*>(placeholder.data()),
             static_cast<std::streamsize>(placeholder.size()));
}

WavWriter::~WavWriter() {
  // An exception leaving a destructor would end the program, so a failure is only logged here.
  // Call close directly to learn of it.
  try {
    close();
  } catch (const std::exception& e) {
    log::error("Audio", "{}", e.what());
  }
}

void WavWriter::write(std::span<const float> stereo) {
  std::vector<uint8_t> bytes;
  bytes.reserve(stereo.size() / 2 * 4);
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
    for (size_t side = 0; side < 2; ++side) {
      // Unsigned, so the split into low and high byte is plain: -2 becomes 0xFFFE, written as FE
      // FF, the little-endian order WAV uses.
      const auto value = static_cast<uint16_t>(toPcm16(stereo[i + side]));
      bytes.push_back(static_cast<uint8_t>(value & 0xff));
      bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
  }
  out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Counts whole frames, matching the loop, which leaves out an odd last sample.
  frames_ += stereo.size() / 2;
}

void WavWriter::close() {
  if (closed_) return;
  // Set before the writing, so that a close that throws is not tried again by the destructor.
  closed_ = true;
  const std::vector<uint8_t> sized = header(sampleRate_, frames_);
  out_.seekp(0);
  out_.write(reinterpret_cast<const char*>(sized.data()), static_cast<std::streamsize>(sized.size()));
  out_.close();
  // Stream errors stick, so this also reports a failure in an earlier write.
  if (!out_) throw IOError("File \"" + path_.string() + "\" could not be written");
}

}  // namespace veldrun::audio
