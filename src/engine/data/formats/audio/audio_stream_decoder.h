// AudioStreamDecoder: a compressed audio file (the music folder's MP3s)
// decoded piece by piece through the FFmpeg libraries, so a long track is
// never held in memory as samples: only the file's bytes (mapped) and what
// the last read produced.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/data/virtual_file.h"

namespace veldrun {

class AudioStreamDecoder {
 public:
  // Output at `outputRate` (0: the file's own rate), 1 or 2 channels as the
  // file has them (more are mixed down to 2). Throws AudioDecodeError when
  // the file is no audio FFmpeg can read.
  explicit AudioStreamDecoder(VirtualFile file, int outputRate = 0);
  ~AudioStreamDecoder();
  AudioStreamDecoder(const AudioStreamDecoder&) = delete;
  AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;

  int channels() const;
  int sampleRate() const;
  // Fills `out` with whole interleaved frames; returns the frames written,
  // fewer than asked only at the end of the file.
  size_t read(std::span<int16_t> out);
  bool finished() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace veldrun
