// SoundPlayer: what callers that place sounds need from the audio system
// (world sounds, the announcer, the interface). A silent implementation
// stands in when there is no audio device.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/channels.h"
#include "engine/audio/specs/sound_spec.h"

namespace veldrun::audio {

using SoundHandle = uint32_t;

struct PlayOptions {
  ChannelType channel = ChannelType::Effect;
  double volume = 1;                        // gain of this play (0..1 and above)
  double pan = 0;                           // -1 left .. 1 right
  std::optional<int> limit = std::nullopt;  // most instances of the spec at once
  int loopCount = 0;                        // 0 once, kLoopForever, or N rounds
};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Nothing when the spec has no playable sound or its limit keeps it out.
  virtual std::optional<SoundHandle> playWithOptions(const SoundSpec& spec, const PlayOptions& options) = 0;
  virtual void setVolume(SoundHandle handle, double volume) = 0;
  virtual void setPan(SoundHandle handle, double pan) = 0;
  virtual void stop(SoundHandle handle) = 0;
  virtual bool isPlaying(SoundHandle handle) const = 0;
};

// Plays nothing, and every handle has ended.
class SilentSoundPlayer final : public SoundPlayer {
 public:
  std::optional<SoundHandle> playWithOptions(const SoundSpec&, const PlayOptions&) override {
    return std::nullopt;
  }
  void setVolume(SoundHandle, double) override {}
  void setPan(SoundHandle, double) override {}
  void stop(SoundHandle) override {}
  bool isPlaying(SoundHandle) const override { return false; }
};

}  // namespace veldrun::audio
