// Rendering the mixer without a device, block by block on the calling
// thread: for checks, for modders, and for recording the window's sound.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/audio/mixer/mixer.h"

namespace veldrun::audio {

struct LevelStats {
  double peak = 0;  // largest |sample|, 0..1
  double rms = 0;   // over every sample of both sides
  uint64_t frames = 0;
};

class LevelMeter {
 public:
  void add(std::span<const float> stereo);
  LevelStats stats() const;

 private:
  double peak_ = 0;
  double sumSquares_ = 0;
  uint64_t samples_ = 0;
};

// Decibels of full scale of a level (a floor of -200 for silence).
double decibels(double level);

struct OfflineRenderSteps {
  std::function<void()> beforeBlock;                 // updates the audio system and music
  std::function<bool()> keepGoing;                   // asked after each block; empty: always
  std::function<void(std::span<const float>)> sink;  // each rendered block
};

// Renders up to `maxFrames` frames in blocks of the mixer's block size;
// returns the frames rendered.
uint64_t renderOffline(Mixer& mixer, uint64_t maxFrames, const OfflineRenderSteps& steps);

}  // namespace veldrun::audio
