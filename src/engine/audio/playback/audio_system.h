// AudioSystem: plays sound specs on the mixer from the main thread. It keeps
// every playing instance (and the plan the callback reads) alive until the
// mixer reports its end, applies each spec's limit and interrupt rule, and
// holds the number of mixer voices to a global cap: a new sound steals the
// voice of the lowest-priority, oldest one when it matters at least as much,
// and looping sounds that are muted or lose their voice go on as virtual
// voices (no mixing) until they are heard again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_random.h"
#include "engine/audio/mixer/mixer.h"
#include "engine/audio/mixer_settings.h"
#include "engine/audio/playback/plan_builder.h"
#include "engine/audio/playback/sound_buffer_cache.h"
#include "engine/audio/playback/sound_player.h"

namespace veldrun::audio {

class AudioSystem final : public SoundPlayer {
 public:
  static constexpr int kDefaultVoiceCap = 48;

  AudioSystem(Mixer& mixer, SoundBufferCache& buffers, uint64_t seed = 1, int voiceCap = kDefaultVoiceCap);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  std::optional<SoundHandle> playWithOptions(const SoundSpec& spec, const PlayOptions& options) override;
  void setVolume(SoundHandle handle, double volume) override;
  void setPan(SoundHandle handle, double pan) override;
  void stop(SoundHandle handle) override;
  bool isPlaying(SoundHandle handle) const override;

  // The spec's volume / 100 (times its volume variation), centred, with its
  // limit and, when it loops, its loop count.
  std::optional<SoundHandle> play(const SoundSpec& spec, ChannelType channel);

  const MixerSettings& mixerSettings() const { return settings_; }
  void setMixerSettings(const MixerSettings& settings);

  // Once a frame: takes the mixer's reports and gives free voices back to
  // virtual loops that are heard.
  void update();
  void stopAll();

  int voiceCap() const { return voiceCap_; }
  size_t mixedVoices() const;
  size_t instancesOf(std::string_view spec) const;
  bool isVirtual(SoundHandle handle) const;
  // The volume and pan an instance plays at now (nothing once it has ended).
  std::optional<double> volumeOf(SoundHandle handle) const;
  std::optional<double> panOf(SoundHandle handle) const;
  bool anyPlaying() const { return !instances_.empty(); }
  int outputRate() const { return mixer_.sampleRate(); }

 private:
  struct Instance {
    SoundHandle handle = 0;
    std::string spec;
    SoundPriority priority = SoundPriority::Normal;
    SharedPlan plan;
    ChannelType channel = ChannelType::Effect;
    double volume = 1;
    double pan = 0;
    bool looping = false;
    uint32_t voice = 0;  // the mixer voice, 0 while virtual
    bool stopping = false;
  };
  struct InFlight {
    uint32_t voice;
    SharedPlan plan;  // what the callback reads until the voice ends
  };

  Instance* find(SoundHandle handle);
  const Instance* find(SoundHandle handle) const;
  // A mixer voice for the instance, stealing one when the cap is reached; false when none could be had.
  bool giveVoice(Instance& instance, bool maySteal);
  void takeVoice(Instance& instance);
  void send(const MixerCommand& command);
  void flush();
  void sendChannelGains();
  void onVoiceEnded(uint32_t voice);

  Mixer& mixer_;
  SoundBufferCache& buffers_;
  AudioRandom random_;
  int voiceCap_;
  MixerSettings settings_;
  std::vector<Instance> instances_;  // in start order
  std::vector<InFlight> inFlight_;
  std::vector<MixerCommand> outbox_;  // waiting for room in the command queue
  SoundHandle nextHandle_ = 1;
  uint32_t nextVoice_ = 1;
};

}  // namespace veldrun::audio
