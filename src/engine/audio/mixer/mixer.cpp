#include "engine/audio/mixer/mixer.h"

#include <algorithm>
#include <cmath>

namespace veldrun::audio {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;

// Two seconds of music ahead of the callback at 44.1 kHz.
constexpr size_t kMusicRingFrames = 1 << 17;

float finiteOr(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

PanMatrix scaled(PanMatrix m, float gain) {
  return {m.ll * gain, m.rl * gain, m.lr * gain, m.rr * gain};
}

// Cubic Hermite through the four samples around `at` (0 beyond the ends);
// `stride` is the channel count, `channel` the one to read.
inline float sampleAt(const float* samples, size_t frames, int64_t frame, int stride, int channel) {
  return static_cast<uint64_t>(frame) < frames ? samples[static_cast<size_t>(frame) * stride + channel] : 0.0f;
}

inline float hermite(const float* samples, size_t frames, int64_t i, float t, int stride, int channel) {
  const float x0 = sampleAt(samples, frames, i - 1, stride, channel);
  const float x1 = sampleAt(samples, frames, i, stride, channel);
  const float x2 = sampleAt(samples, frames, i + 1, stride, channel);
  const float x3 = sampleAt(samples, frames, i + 2, stride, channel);
  const float c1 = 0.5f * (x2 - x0);
  const float c2 = x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3;
  const float c3 = 0.5f * (x3 - x0) + 1.5f * (x1 - x2);
  return ((c3 * t + c2) * t + c1) * t + x1;
}

}  // namespace

Mixer::Mixer(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      music_(kMusicRingFrames),
      effectCompressor_(sampleRate_) {
  channelGains_.fill(1);
  targetChannelGains_.fill(1);
}

bool Mixer::isQuiet() const {
  return music_.readableFrames() == 0 &&
         std::none_of(voices_.begin(), voices_.end(), [](const Voice& voice) { return voice.active; });
}

Mixer::Voice* Mixer::find(uint32_t id) {
  for (Voice& voice : voices_) {
    if (voice.active && voice.id == id) return &voice;
  }
  return nullptr;
}

void Mixer::applyCommands() {
  while (std::optional<MixerCommand> command = commands_.pop()) {
    switch (command->kind) {
      case MixerCommand::Kind::Start:
        start(*command);
        break;
      case MixerCommand::Kind::Update:
        if (Voice* voice = find(command->voice); voice && !voice->stopping) {
          voice->targetGain = std::max(0.0f, finiteOr(command->gain, voice->targetGain));
          voice->targetPan = std::clamp(finiteOr(command->pan, voice->targetPan), -1.0f, 1.0f);
        }
        break;
      case MixerCommand::Kind::Stop:
        if (Voice* voice = find(command->voice)) {
          voice->stopping = true;
          voice->targetGain = 0;
        }
        break;
      case MixerCommand::Kind::ChannelGains:
        for (size_t c = 0; c < kChannelCount; ++c)
          targetChannelGains_[c] = std::clamp(finiteOr(command->channelGains[c], 0), 0.0f, 1.0f);
        // Gains ramp only while something could be heard.
        if (isQuiet()) channelGains_ = targetChannelGains_;
        break;
      case MixerCommand::Kind::ResetMusic:
        music_.discardReadable();
        musicGeneration_.store(command->voice, std::memory_order_release);
        break;
    }
  }
}

void Mixer::start(const MixerCommand& command) {
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active && !v.endPending; });
  if (free == voices_.end() || !command.plan || !command.plan->hasSound()) {
    // Nothing to play, or no room: the voice ends at once.
    events_.push({command.voice});
    return;
  }
  Voice& voice = *free;
  voice = Voice{};
  voice.active = true;
  voice.id = command.voice;
  voice.plan = command.plan;
  voice.channel = command.channel;
  voice.gain = voice.targetGain = std::max(0.0f, finiteOr(command.gain, 0));
  voice.pan = voice.targetPan = std::clamp(finiteOr(command.pan, 0), -1.0f, 1.0f);
  enterSegment(voice, 0, command.plan->segments[0].silenceBeforeFrames);
}

void Mixer::enterSegment(Voice& voice, size_t segment, uint32_t silence) {
  voice.segment = segment;
  voice.silenceLeft = silence;
  voice.position = 0;
  const SharedPcm& sound = voice.plan->segments[segment].sound;
  const double rate = std::isfinite(voice.plan->rate) && voice.plan->rate > 0 ? voice.plan->rate : 1.0;
  const double step = sound ? rate * sound->sampleRate() / sampleRate_ : 1.0;
  voice.step = static_cast<uint64_t>(std::clamp(step, 1.0 / 4096, 64.0) * static_cast<double>(kOne));
}

bool Mixer::advance(Voice& voice) {
  const VoicePlan& plan = *voice.plan;
  if (voice.segment + 1 < plan.segments.size()) {
    enterSegment(voice, voice.segment + 1, plan.segments[voice.segment + 1].silenceBeforeFrames);
    return true;
  }
  if (plan.rounds != VoicePlan::kForever && voice.round + 1 >= plan.rounds) return false;
  ++voice.round;
  uint32_t pause = 0;
  if (!plan.roundPauseFrames.empty())
    pause = plan.roundPauseFrames[static_cast<size_t>(voice.round - 1) % plan.roundPauseFrames.size()];
  enterSegment(voice, 0, pause);
  return true;
}

void Mixer::mixVoice(Voice& voice, std::span<float> bus, size_t frames) {
  const float inverse = 1.0f / static_cast<float>(frames);
  size_t done = 0;
  while (done < frames && voice.active) {
    if (voice.silenceLeft > 0) {
      const size_t quiet = std::min<size_t>(voice.silenceLeft, frames - done);
      voice.silenceLeft -= static_cast<uint32_t>(quiet);
      done += quiet;
      continue;
    }
    const PcmBuffer* sound = voice.plan->segments[voice.segment].sound.get();
    const size_t soundFrames = sound ? sound->frames() : 0;
    const uint64_t end = static_cast<uint64_t>(soundFrames) << 32;
    if (voice.position >= end) {
      if (!advance(voice)) voice.active = false;
      continue;
    }
    const size_t left = static_cast<size_t>((end - voice.position + voice.step - 1) / voice.step);
    const size_t count = std::min(left, frames - done);
    const int channels = sound->channels();
    // The gains move linearly from the block's start to its targets.
    const PanMatrix from = scaled(panMatrix(voice.pan, channels), voice.gain);
    const PanMatrix to = scaled(panMatrix(voice.targetPan, channels), voice.targetGain);
    const PanMatrix delta{(to.ll - from.ll) * inverse, (to.rl - from.rl) * inverse, (to.lr - from.lr) * inverse,
                          (to.rr - from.rr) * inverse};
    const auto at = static_cast<float>(done);
    PanMatrix m{from.ll + delta.ll * at, from.rl + delta.rl * at, from.lr + delta.lr * at, from.rr + delta.rr * at};
    const float* samples = sound->samples().data();
    float* out = bus.data() + done * 2;
    uint64_t position = voice.position;
    for (size_t i = 0; i < count; ++i) {
      const auto frame = static_cast<int64_t>(position >> 32);
      const float t = static_cast<float>(position & 0xffffffffu) * 0x1.0p-32f;
      const float l = hermite(samples, soundFrames, frame, t, channels, 0);
      const float r = channels == 2 ? hermite(samples, soundFrames, frame, t, 2, 1) : 0.0f;
      out[2 * i] += m.ll * l + m.rl * r;
      out[2 * i + 1] += m.lr * l + m.rr * r;
      m = {m.ll + delta.ll, m.rl + delta.rl, m.lr + delta.lr, m.rr + delta.rr};
      position += voice.step;
    }
    voice.position = position;
    done += count;
  }
  voice.gain = voice.targetGain;
  voice.pan = voice.targetPan;
  if (voice.stopping) voice.active = false;  // faded out over this block
  if (!voice.active) voice.endPending = true;
}

void Mixer::reportEnds() {
  for (Voice& voice : voices_) {
    if (voice.endPending && events_.push({voice.id})) voice.endPending = false;
  }
}

void Mixer::renderBlock(std::span<float> out) {
  const size_t frames = out.size() / 2;
  for (auto& bus : buses_) std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
  for (Voice& voice : voices_) {
    if (voice.active) mixVoice(voice, buses_[channelIndex(voice.channel)], frames);
  }
  music_.readAdd(std::span(buses_[channelIndex(ChannelType::Music)].data(), frames * 2), 1.0f);

  const float inverse = 1.0f / static_cast<float>(frames);
  std::fill(out.begin(), out.end(), 0.0f);
  for (ChannelType channel : kAllChannels) {
    const size_t c = channelIndex(channel);
    float gain = channelGains_[c];
    const float delta = (targetChannelGains_[c] - gain) * inverse;
    std::span<float> bus(buses_[c].data(), frames * 2);
    if (channel != ChannelType::Master) {
      for (size_t i = 0; i < frames; ++i, gain += delta) {
        bus[2 * i] *= gain;
        bus[2 * i + 1] *= gain;
      }
      channelGains_[c] = targetChannelGains_[c];
    }
    if (channel == ChannelType::Effect) effectCompressor_.process(bus);
    for (size_t i = 0; i < frames * 2; ++i) out[i] += bus[i];
  }
  // Master: its gain, then saturation (never wrap-around, never a non-finite sample).
  const size_t master = channelIndex(ChannelType::Master);
  float gain = channelGains_[master];
  const float delta = (targetChannelGains_[master] - gain) * inverse;
  for (size_t i = 0; i < frames; ++i, gain += delta) {
    for (size_t side = 0; side < 2; ++side) {
      const float sample = out[2 * i + side] * gain;
      out[2 * i + side] = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    }
  }
  channelGains_[master] = targetChannelGains_[master];
}

void Mixer::render(std::span<float> stereo) {
  if (stereo.size() % 2) stereo.back() = 0;
  std::span<float> frames = stereo.first(stereo.size() - stereo.size() % 2);
  while (!frames.empty()) {
    applyCommands();
    const size_t count = std::min(frames.size(), kBlockFrames * 2);
    renderBlock(frames.first(count));
    reportEnds();
    frames = frames.subspan(count);
  }
}

}  // namespace veldrun::audio
