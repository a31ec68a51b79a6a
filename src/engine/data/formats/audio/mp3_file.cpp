/*
 * Copies a file's bytes into memory and decodes them chunk by chunk through AudioStreamDecoder,
 * growing one sample vector until no more frames come or kMaxDecodedSamples is reached.
 */
#include "engine/data/formats/audio/mp3_file.h"

#include <algorithm>
#include <span>

#include "engine/data/formats/audio/audio_stream_decoder.h"

namespace veldrun {

Mp3File::Mp3File(const VirtualFile& file)
    : bytes_(file.getBytes().begin(), file.getBytes().end()), name_(file.filename()) {}

PcmAudio Mp3File::decode() const {
  AudioStreamDecoder decoder(VirtualFile::fromBytes(bytes_, name_));
  PcmAudio audio;
  audio.channels = decoder.channels();
  audio.sampleRate = decoder.sampleRate();
  constexpr size_t kChunkFrames = 16384;
  while (audio.samples.size() < kMaxDecodedSamples) {
    const size_t start = audio.samples.size();
    audio.samples.resize(
        std::min(start + kChunkFrames * static_cast<size_t>(audio.channels), kMaxDecodedSamples));
    const size_t frames = decoder.read(std::span(audio.samples).subspan(start));
    // Trims the chunk to what was read, before the end test, so no unread zeros stay between
    // chunks or at the end.
    audio.samples.resize(start + frames * static_cast<size_t>(audio.channels));
    if (frames == 0) break;
  }
  return audio;
}

}  // namespace veldrun
