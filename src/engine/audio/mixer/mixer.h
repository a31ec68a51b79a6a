// Mixer: our own mixing, run by the audio callback (or by an offline render).
// The main thread talks to it only through two lock-free queues (commands in,
// events out) and the music ring; the callback reads immutable voice plans
// that the main thread keeps alive until the voice's end is reported. Each
// voice is resampled (cubic), placed by equal-power panning and scaled into
// its channel; Effect passes through the compressor, every channel through
// its gain into Master, and the output saturates instead of wrapping.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/audio/channels.h"
#include "engine/audio/mixer/compressor.h"
#include "engine/audio/mixer/pan.h"
#include "engine/audio/mixer/spsc_queue.h"
#include "engine/audio/mixer/stream_ring.h"
#include "engine/audio/mixer/voice_plan.h"

namespace veldrun::audio {

struct MixerCommand {
  enum class Kind : uint8_t { Start, Update, Stop, ChannelGains, ResetMusic };
  Kind kind = Kind::Start;
  uint32_t voice = 0;               // ResetMusic: the generation of the music that follows
  const VoicePlan* plan = nullptr;  // Start: kept alive by the sender until the voice ends
  ChannelType channel = ChannelType::Effect;
  float gain = 1;                                   // Start, Update
  float pan = 0;                                    // Start, Update
  std::array<float, kChannelCount> channelGains{};  // ChannelGains (Master included)
};

// A voice has ended: its plan may go.
struct MixerEvent {
  uint32_t voice = 0;
};

class Mixer {
 public:
  static constexpr int kDefaultSampleRate = 44100;
  static constexpr int kMaxVoices = 128;
  static constexpr size_t kBlockFrames = 256;  // also the length of gain ramps and stop fades

  explicit Mixer(int sampleRate = kDefaultSampleRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const { return sampleRate_; }

  // Main thread.
  bool send(const MixerCommand& command) { return commands_.push(command); }
  std::optional<MixerEvent> receive() { return events_.pop(); }
  StreamRing& music() { return music_; }
  // The generation of the last ResetMusic applied: music written before it has been dropped.
  uint32_t musicGeneration() const { return musicGeneration_.load(std::memory_order_acquire); }

  // Audio thread: fills interleaved stereo (an odd last sample is zeroed).
  void render(std::span<float> stereo);

 private:
  struct Voice {
    bool active = false;
    bool endPending = false;  // ended, not yet reported
    uint32_t id = 0;
    const VoicePlan* plan = nullptr;
    ChannelType channel = ChannelType::Effect;
    size_t segment = 0;
    int round = 0;
    uint32_t silenceLeft = 0;
    uint64_t position = 0;  // source frames, 32.32 fixed point
    uint64_t step = 0;
    // Within a block gain and pan move from (gain, pan) to (targetGain, targetPan).
    float gain = 0, targetGain = 0, pan = 0, targetPan = 0;
    // The pan's matrices for the current sound's channel count (0: not worked out yet).
    int panChannels = 0;
    PanMatrix panNow{}, panTarget{};
    bool stopping = false;
  };

  bool isQuiet() const;
  void applyCommands();
  void start(const MixerCommand& command);
  Voice* find(uint32_t id);
  void enterSegment(Voice& voice, size_t segment, uint32_t silence);
  // Moves to the next segment or round; false when the plan is done.
  bool advance(Voice& voice);
  void mixVoice(Voice& voice, std::span<float> bus, size_t frames);
  void reportEnds();
  void renderBlock(std::span<float> out);

  int sampleRate_;
  SpscQueue<MixerCommand, 4096> commands_;
  SpscQueue<MixerEvent, 4096> events_;
  StreamRing music_;
  std::atomic<uint32_t> musicGeneration_{0};
  std::array<Voice, kMaxVoices> voices_{};
  std::array<float, kChannelCount> channelGains_{};
  std::array<float, kChannelCount> targetChannelGains_{};
  std::array<std::array<float, kBlockFrames * 2>, kChannelCount> buses_{};
  Compressor effectCompressor_;
};

}  // namespace veldrun::audio
