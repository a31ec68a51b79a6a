#include "engine/audio/playback/plan_builder.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace veldrun::audio {

namespace {

constexpr double kMinPitch = 0.25;
constexpr double kMaxPitch = 4;
// Pauses between the rounds of a loop sequence are drawn ahead, and cycled.
constexpr size_t kRoundPauseDraws = 8;

uint32_t framesOf(double milliseconds, int outputRate) {
  return num::saturatingCast<uint32_t>(std::max(0.0, milliseconds) * outputRate / 1000.0);
}

uint32_t drawDelay(const SoundSpec& spec, AudioRandom& random, int outputRate) {
  return framesOf(random.between(spec.delayMs.min, spec.delayMs.max), outputRate);
}

// The attack sounds lead the list, the decay sounds end it, the middle is the rest.
struct Parts {
  size_t attack = 0;
  size_t decay = 0;
};

Parts partsOf(const SoundSpec& spec) {
  const size_t count = spec.sounds.size();
  Parts parts;
  if (spec.hasControl(kControlAttack))
    parts.attack = std::min<size_t>(static_cast<size_t>(spec.attack), count);
  if (spec.hasControl(kControlDecay))
    parts.decay = std::min<size_t>(static_cast<size_t>(spec.decay), count - parts.attack);
  return parts;
}

class Sequence {
 public:
  Sequence(const SoundLookup& lookup, VoicePlan& plan) : lookup_(lookup), plan_(plan) {}

  // Silence before the next sound that is available.
  void wait(uint32_t frames) { pendingSilence_ += frames; }
  void add(std::string_view name) {
    if (SharedPcm sound = lookup_(name)) {
      plan_.segments.push_back({std::move(sound), pendingSilence_});
      pendingSilence_ = 0;
    }
  }
  // One of the names in [first, end), at random; nothing when the range is empty.
  void addOneOf(const std::vector<std::string>& names, size_t first, size_t end, AudioRandom& random) {
    if (first < end) add(names[first + random.index(end - first)]);
  }

 private:
  const SoundLookup& lookup_;
  VoicePlan& plan_;
  uint32_t pendingSilence_ = 0;
};

}  // namespace

int defaultLoopCount(const SoundSpec& spec) {
  if (!spec.hasControl(kControlLoop)) return 0;
  return spec.loop.value_or(kLoopForever);
}

double drawPitch(const SoundSpec& spec, AudioRandom& random) {
  if (!spec.fShift) return 1;
  const double pitch = 1 + random.between(spec.fShift->min, spec.fShift->max) / 100;
  return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1;
}

double drawVolumeVariation(const SoundSpec& spec, AudioRandom& random) {
  if (!spec.vShift) return 1;
  const double variation = 1 + random.between(spec.vShift->min, spec.vShift->max) / 100;
  return std::isfinite(variation) ? std::max(0.0, variation) : 1;
}

SharedPlan buildVoicePlan(const SoundSpec& spec, int loopCount, AudioRandom& random,
                          const SoundLookup& lookup, int outputRate) {
  if (spec.sounds.empty()) return nullptr;
  auto plan = std::make_shared<VoicePlan>();
  plan->rate = drawPitch(spec, random);
  Sequence sequence(lookup, *plan);
  const std::vector<std::string>& sounds = spec.sounds;
  const Parts parts = partsOf(spec);
  const size_t middleEnd = sounds.size() - parts.decay;
  const bool looping = loopCount != 0;

  if (looping && (sounds.size() > 1 || loopCount != kLoopForever || spec.delayMs.max > 0)) {
    // A loop sequence: an attack, every middle sound, a decay; rounds apart by the delay.
    sequence.addOneOf(sounds, 0, parts.attack, random);
    for (size_t i = parts.attack; i < middleEnd; ++i) sequence.add(sounds[i]);
    sequence.addOneOf(sounds, middleEnd, sounds.size(), random);
    plan->rounds = loopCount;
    for (size_t i = 0; i < kRoundPauseDraws && spec.delayMs.max > 0; ++i)
      plan->roundPauseFrames.push_back(drawDelay(spec, random, outputRate));
  } else if (parts.attack > 0 || parts.decay > 0) {
    // Attack, one middle sound, decay, after the delay.
    sequence.wait(drawDelay(spec, random, outputRate));
    sequence.addOneOf(sounds, 0, parts.attack, random);
    sequence.addOneOf(sounds, parts.attack, middleEnd, random);
    sequence.addOneOf(sounds, middleEnd, sounds.size(), random);
  } else {
    const size_t pick = spec.hasControl(kControlRandom) ? random.index(sounds.size()) : 0;
    sequence.wait(drawDelay(spec, random, outputRate));
    sequence.add(sounds[pick]);
    plan->rounds = looping ? kLoopForever : 1;
  }
  if (plan->segments.empty()) return nullptr;
  return plan;
}

}  // namespace veldrun::audio
