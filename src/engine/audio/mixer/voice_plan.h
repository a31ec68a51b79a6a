// VoicePlan: what one voice plays, fixed before it starts: sounds one after
// another, each after a stretch of silence, the whole list repeated for a
// number of rounds (or forever) with a pause between rounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/pcm_buffer.h"

namespace veldrun::audio {

struct PlanSegment {
  SharedPcm sound;
  uint32_t silenceBeforeFrames = 0;  // output frames
};

struct VoicePlan {
  static constexpr int kForever = -1;

  std::vector<PlanSegment> segments;
  int rounds = 1;  // kForever, or at least 1
  // The pause before every round after the first, cycled (none: no pause).
  std::vector<uint32_t> roundPauseFrames;
  double rate = 1;  // playback speed (pitch), on top of each sound's own rate

  // A plan with no sound frames in any segment ends at once, even when it loops.
  bool hasSound() const {
    for (const PlanSegment& segment : segments) {
      if (segment.sound && segment.sound->frames() > 0) return true;
    }
    return false;
  }
};

using SharedPlan = std::shared_ptr<const VoicePlan>;

}  // namespace veldrun::audio
