// How a sound spec turns into what one voice plays: which of its WAV files,
// in which order, after which delays, how often, at which pitch.
#pragma once

#include <functional>
#include <string_view>

#include "engine/audio/audio_random.h"
#include "engine/audio/mixer/voice_plan.h"
#include "engine/audio/specs/sound_spec.h"

namespace veldrun::audio {

// Loop counts: 0 plays once, kLoopForever repeats until stopped, N > 0 plays N rounds.
inline constexpr int kLoopForever = VoicePlan::kForever;

// The loop count a plain play of the spec uses: its `Loop` (or forever) when it loops, else 0.
int defaultLoopCount(const SoundSpec& spec);

// 1 + a draw of the spec's FShift / 100, kept to 0.25..4 so the rate stays positive.
double drawPitch(const SoundSpec& spec, AudioRandom& random);
// 1 + a draw of the spec's VShift / 100, never below 0 (1 without VShift).
double drawVolumeVariation(const SoundSpec& spec, AudioRandom& random);

using SoundLookup = std::function<SharedPcm(std::string_view name)>;

// The plan of one play, or null when none of its sounds is available. Missing
// sounds are left out of sequences.
SharedPlan buildVoicePlan(const SoundSpec& spec, int loopCount, AudioRandom& random,
                          const SoundLookup& lookup, int outputRate);

}  // namespace veldrun::audio
