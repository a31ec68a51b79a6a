/*
 * Drives a mixer in a plain loop on the calling thread and measures levels of float samples. The
 * meter accumulates over any number of add calls, and its result can be read at any point.
 */
#include "engine/audio/offline/offline_render.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace veldrun::audio {

void LevelMeter::add(std::span<const float> stereo) {
  for (float sample : stereo) {
    // One NaN or infinity would otherwise spoil the running sum for good.
    const double value = std::isfinite(sample) ? sample : 0.0;
    peak_ = std::max(peak_, std::fabs(value));
    sumSquares_ += value * value;
  }
  samples_ += stereo.size();
}

LevelStats LevelMeter::stats() const {
  // Samples of both sides are counted singly, so half of them is the frame count.
  return {peak_, samples_ ? std::sqrt(sumSquares_ / static_cast<double>(samples_)) : 0.0, samples_ / 2};
}

double decibels(double level) {
  // The logarithm needs a positive level. A level of 0.5 gives about -6.02.
  return level > 0 ? std::max(-200.0, 20 * std::log10(level)) : -200.0;
}

uint64_t renderOffline(Mixer& mixer, uint64_t maxFrames, const OfflineRenderSteps& steps) {
  std::array<float, Mixer::kBlockFrames * 2> block{};
  uint64_t rendered = 0;
  while (rendered < maxFrames) {
    if (steps.beforeBlock) steps.beforeBlock();
    // The last block may be shorter: with blocks of 512, 1200 frames come as 512, 512 and 176.
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(Mixer::kBlockFrames, maxFrames - rendered));
    std::span<float> out(block.data(), frames * 2);
    mixer.render(out);
    if (steps.sink) steps.sink(out);
    rendered += frames;
    // Asked after the block is counted, so a stop still includes the block just delivered.
    if (steps.keepGoing && !steps.keepGoing()) break;
  }
  return rendered;
}

}  // namespace veldrun::audio
