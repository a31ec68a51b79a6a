// A SoundPlayer that remembers what it was asked, for tests of the callers
// that place sounds (world sounds, the announcer).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/playback/sound_player.h"

namespace veldrun::audio::testing {

class FakeSoundPlayer final : public SoundPlayer {
 public:
  struct Play {
    std::string spec;
    std::vector<std::string> sounds;
    PlayOptions options;
    double volume = 0;
    double pan = 0;
    bool playing = true;
  };

  std::optional<SoundHandle> playWithOptions(const SoundSpec& spec, const PlayOptions& options) override {
    if (refuse) return std::nullopt;
    plays[next] = {spec.name, spec.sounds, options, options.volume, options.pan, true};
    return next++;
  }
  void setVolume(SoundHandle handle, double volume) override { plays.at(handle).volume = volume; }
  void setPan(SoundHandle handle, double pan) override { plays.at(handle).pan = pan; }
  void stop(SoundHandle handle) override { plays.at(handle).playing = false; }
  bool isPlaying(SoundHandle handle) const override { return plays.at(handle).playing; }

  // The sound ends on its own.
  void finish(SoundHandle handle) { plays.at(handle).playing = false; }

  std::map<SoundHandle, Play> plays;
  bool refuse = false;

 private:
  SoundHandle next = 1;
};

}  // namespace veldrun::audio::testing
