/*
 * Renders the final stereo signal from playing voices and streamed music. render() cuts the output
 * into blocks; before each it applies the queued commands, and after each it reports ended voices
 * through the event queue. Within a block every active voice is resampled into its channel's bus,
 * music joins the Music bus, and the buses are scaled, summed and clamped under the Master gain.
 * Commands set only targets for sounding voices, and the block then ramps from the current gain
 * and pan to them, so changes make no clicks.
 */
#include "engine/audio/mixer/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace veldrun::audio {

namespace {

// One source frame in 32.32 fixed point: the upper half counts frames, the lower half is the
// fraction between two.
constexpr uint64_t kOne = uint64_t{1} << 32;

// Two seconds of music ahead of the callback at 44.1 kHz.
constexpr size_t kMusicRingFrames = 1 << 17;

// Keeps a NaN or infinity in a command from spreading through the gain ramps into the samples.
float finiteOr(float value, float fallback) {
  return std::isfinite(value) ? value : fallback;
}

// Folding the gain into the matrix leaves the inner loops a single set of factors to apply.
PanMatrix scaled(PanMatrix m, float gain) {
  return {m.ll * gain, m.rl * gain, m.lr * gain, m.rr * gain};
}

// Four floats in one register (a GCC/Clang vector type).
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

// Lanes of a and b (0-3 a's, 4-7 b's) picked by `lanes`.
inline Float4 shuffle(Float4 a, Float4 b, Int4 lanes) {
#if defined(__clang__)
  // Clang has no __builtin_shuffle, so the lanes are picked one at a time with the same result.
  Float4 out;
  for (int k = 0; k < 4; ++k) out[k] = lanes[k] < 4 ? a[lanes[k]] : b[lanes[k] - 4];
  return out;
#else
  return __builtin_shuffle(a, b, lanes);
#endif
}

// Cubic Hermite through x0..x3 at t (between x1 and x2), for one sample or four.
template <class T>
inline T hermite(T x0, T x1, T x2, T x3, T t) {
  // c1 is the slope at x1, half the difference of its neighbours. t = 0 gives x1 and t = 1 gives
  // x2, so neighbouring pieces join without a jump.
  const T c1 = 0.5f * (x2 - x0);
  const T c2 = x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3;
  const T c3 = 0.5f * (x3 - x0) + 1.5f * (x1 - x2);
  return ((c3 * t + c2) * t + c1) * t + x1;
}

// One sound's frames resampled into the bus: interleaved `Channels` samples,
// read through 32.32 fixed-point positions; the gains ramp by `delta` a frame.
template <int Channels>
class Resampler {
 public:
  Resampler(const float* samples, size_t frames) : samples_(samples), frames_(frames) {}

  // Adds `count` frames at `position` (advanced) into `out`.
  template <bool Ramp>
  void mix(uint64_t& position, uint64_t step, float* out, size_t count, PanMatrix& m,
           const PanMatrix& delta) const {
    size_t n = 0;
    while (n < count) {
      const uint64_t frame = position >> 32;
      // The curve reads from one frame before the position to two after it. Passing this test also
      // means at least four frames, so frames_ - 3 below cannot wrap.
      if (frame >= 1 && frame + 2 < frames_) {
        // Every neighbour is inside the sound: no checks for as long as that lasts.
        const uint64_t last = (static_cast<uint64_t>(frames_ - 3) << 32) | 0xffffffffu;
        // With 10 frames, frame 7 is the last with all its neighbours. From position 1.0 at a step
        // of 2.0 the run is 4 output frames, reading at 1, 3, 5 and 7. The step must not be zero;
        // enterSegment() sees to that.
        const size_t run = static_cast<size_t>(std::min<uint64_t>(count - n, (last - position) / step + 1));
        const size_t end = n + run;
        // Four frames at a time: the gathers stay scalar, the rest runs four wide.
        for (; n + 4 <= end; n += 4) {
          Int4 fraction;
          const float* p[4];
          for (int k = 0; k < 4; ++k) {
            const uint64_t at = position + static_cast<uint64_t>(k) * step;
            p[k] = samples_ + ((at >> 32) - 1) * Channels;
            // Dropping one bit keeps the fraction within a signed 32-bit lane, hence the scale of
            // 2^-31 below instead of 2^-32.
            fraction[k] = static_cast<int32_t>((at & 0xffffffffu) >> 1);
          }
          const Float4 t = __builtin_convertvector(fraction, Float4) * 0x1.0p-31f;
          const Float4 l = interpolate(p, 0, t);
          // Mono leaves the right input at zero, so only ll and lr of the matrix take part.
          const Float4 r = Channels == 2 ? interpolate(p, 1, t) : Float4{};
          addFour<Ramp>(out + 2 * n, l, r, m, delta);
          position += 4 * step;
        }
        // The up to three frames left over from the groups of four.
        for (; n < end; ++n) {
          const float* p = samples_ + ((position >> 32) - 1) * Channels;
          const float t = static_cast<float>(position & 0xffffffffu) * 0x1.0p-32f;
          const float l = hermite(p[0], p[Channels], p[2 * Channels], p[3 * Channels], t);
          const float r = Channels == 2
                              ? hermite(p[1], p[Channels + 1], p[2 * Channels + 1], p[3 * Channels + 1], t)
                              : 0.0f;
          add<Ramp>(out + 2 * n, l, r, m, delta);
          position += step;
        }
      } else {
        // Near either end of the sound one frame is mixed at a time with checked reads, then the
        // outer loop tests again for the fast path. Signed, so that frame 0 can ask for frame -1.
        const auto i = static_cast<int64_t>(frame);
        const float t = static_cast<float>(position & 0xffffffffu) * 0x1.0p-32f;
        const float l = hermite(at(i - 1, 0), at(i, 0), at(i + 1, 0), at(i + 2, 0), t);
        const float r = Channels == 2 ? hermite(at(i - 1, 1), at(i, 1), at(i + 1, 1), at(i + 2, 1), t) : 0.0f;
        add<Ramp>(out + 2 * n, l, r, m, delta);
        position += step;
        ++n;
      }
    }
  }

 private:
  float at(int64_t frame, int channel) const {
    // A negative frame turns into a huge unsigned value, so one comparison catches both ends;
    // outside the sound everything reads as silence.
    return static_cast<uint64_t>(frame) < frames_ ? samples_[static_cast<size_t>(frame) * Channels + channel]
                                                  : 0.0f;
  }

  template <bool Ramp>
  static void add(float* out, float l, float r, PanMatrix& m, const PanMatrix& delta) {
    out[0] += m.ll * l + m.rl * r;
    out[1] += m.lr * l + m.rr * r;
    if constexpr (Ramp) m = {m.ll + delta.ll, m.rl + delta.rl, m.lr + delta.lr, m.rr + delta.rr};
  }

  // Side `side` of four frames whose first neighbours `p` point at.
  static Float4 interpolate(const float* const (&p)[4], int side, Float4 t) {
    Float4 x0, x1, x2, x3;
    if constexpr (Channels == 1) {
      // Each frame's four neighbours lie side by side: four loads and a transpose.
      Float4 rows[4];
      for (int k = 0; k < 4; ++k) std::memcpy(&rows[k], p[k], sizeof(Float4));
      // A 4 × 4 transpose in two stages: rows a and b first become a0 b0 a1 b1, then pairs join
      // into x0 = a0 b0 c0 d0, and likewise for x1 to x3.
      const Float4 low01 = shuffle(rows[0], rows[1], Int4{0, 4, 1, 5});
      const Float4 low23 = shuffle(rows[2], rows[3], Int4{0, 4, 1, 5});
      const Float4 high01 = shuffle(rows[0], rows[1], Int4{2, 6, 3, 7});
      const Float4 high23 = shuffle(rows[2], rows[3], Int4{2, 6, 3, 7});
      x0 = shuffle(low01, low23, Int4{0, 1, 4, 5});
      x1 = shuffle(low01, low23, Int4{2, 3, 6, 7});
      x2 = shuffle(high01, high23, Int4{0, 1, 4, 5});
      x3 = shuffle(high01, high23, Int4{2, 3, 6, 7});
      return hermite(x0, x1, x2, x3, t);
    }
    // In stereo a side's neighbours are two floats apart, so they are gathered one by one.
    for (int k = 0; k < 4; ++k) {
      x0[k] = p[k][side];
      x1[k] = p[k][Channels + side];
      x2[k] = p[k][2 * Channels + side];
      x3[k] = p[k][3 * Channels + side];
    }
    return hermite(x0, x1, x2, x3, t);
  }

  // Four frames of left and right input through the (ramping) matrix into interleaved stereo.
  template <bool Ramp>
  static void addFour(float* out, Float4 l, Float4 r, PanMatrix& m, const PanMatrix& delta) {
    // Lane k gets the gain of k steps on, the same as four calls of add(); m then moves on by four
    // steps.
    const Float4 steps = {0, 1, 2, 3};
    const Float4 ll = m.ll + (Ramp ? delta.ll * steps : Float4{});
    const Float4 rl = m.rl + (Ramp ? delta.rl * steps : Float4{});
    const Float4 lr = m.lr + (Ramp ? delta.lr * steps : Float4{});
    const Float4 rr = m.rr + (Ramp ? delta.rr * steps : Float4{});
    const Float4 left = ll * l + rl * r;
    const Float4 right = lr * l + rr * r;
    Float4 first, second;
    // Copied through memcpy because `out` need not be aligned to 16 bytes.
    std::memcpy(&first, out, sizeof first);
    std::memcpy(&second, out + 4, sizeof second);
    first += Float4{left[0], right[0], left[1], right[1]};
    second += Float4{left[2], right[2], left[3], right[3]};
    std::memcpy(out, &first, sizeof first);
    std::memcpy(out + 4, &second, sizeof second);
    if constexpr (Ramp)
      m = {m.ll + 4 * delta.ll, m.rl + 4 * delta.rl, m.lr + 4 * delta.lr, m.rr + 4 * delta.rr};
  }

  const float* samples_;
  size_t frames_;
};

template <int Channels>
void resample(const PcmBuffer& sound, uint64_t& position, uint64_t step, float* out, size_t count,
              PanMatrix& m, const PanMatrix& delta) {
  const Resampler<Channels> resampler(sound.samples().data(), sound.frames());
  // With no change in any gain, the loop without the ramp code is used and m stays constant.
  const bool ramp = delta.ll != 0 || delta.rl != 0 || delta.lr != 0 || delta.rr != 0;
  if (ramp) {
    resampler.template mix<true>(position, step, out, count, m, delta);
  } else {
    resampler.template mix<false>(position, step, out, count, m, delta);
  }
}

}  // namespace

// The compressor is built from the checked sampleRate_, so that member must be declared before it.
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

// Only active voices match, so an Update or Stop that arrives after its voice has ended does
// nothing.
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
        // A stopping voice takes no more updates; a new gain would undo its fade.
        if (Voice* voice = find(command->voice); voice && !voice->stopping) {
          voice->targetGain = std::max(0.0f, finiteOr(command->gain, voice->targetGain));
          voice->targetPan = std::clamp(finiteOr(command->pan, voice->targetPan), -1.0f, 1.0f);
          voice->panTarget = panMatrix(voice->targetPan, voice->panChannels);
        }
        break;
      case MixerCommand::Kind::Stop:
        if (Voice* voice = find(command->voice)) {
          // The voice is not cut here: mixVoice() fades it to zero over the next block and then
          // ends it.
          voice->stopping = true;
          voice->targetGain = 0;
        }
        break;
      case MixerCommand::Kind::ChannelGains:
        // A non-finite gain mutes the channel, whereas a voice update keeps its former target.
        for (size_t c = 0; c < kChannelCount; ++c)
          targetChannelGains_[c] = std::clamp(finiteOr(command->channelGains[c], 0), 0.0f, 1.0f);
        // Gains ramp only while something could be heard.
        if (isQuiet()) channelGains_ = targetChannelGains_;
        break;
      case MixerCommand::Kind::ResetMusic:
        music_.discardReadable();
        // Stored with release order after the discard, so a thread that acquires the new number
        // also sees what the discard wrote. The command's voice field carries the number here.
        musicGeneration_.store(command->voice, std::memory_order_release);
        break;
    }
  }
}

void Mixer::start(const MixerCommand& command) {
  // A slot whose end is still to be reported is not free: reusing it would overwrite the id and
  // lose the event.
  auto free =
      std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active && !v.endPending; });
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
  // Gain and target start equal, so a new sound begins at its level without a fade-in.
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
  // A 22050 Hz sound in a 44100 Hz mixer at rate 1 gets a step of 0.5, so each source frame spans
  // two output frames.
  const double step = sound ? rate * sound->sampleRate() / sampleRate_ : 1.0;
  // The lower bound keeps the step above zero, since the run lengths are found by dividing by it.
  voice.step = static_cast<uint64_t>(std::clamp(step, 1.0 / 4096, 64.0) * static_cast<double>(kOne));
}

bool Mixer::advance(Voice& voice) {
  const VoicePlan& plan = *voice.plan;
  if (voice.segment + 1 < plan.segments.size()) {
    enterSegment(voice, voice.segment + 1, plan.segments[voice.segment + 1].silenceBeforeFrames);
    return true;
  }
  // With 3 rounds, rounds 0, 1 and 2 play and the voice ends when the last one's segments are
  // through.
  if (plan.rounds != VoicePlan::kForever && voice.round + 1 >= plan.rounds) return false;
  ++voice.round;
  uint32_t pause = 0;
  if (!plan.roundPauseFrames.empty())
    pause = plan.roundPauseFrames[static_cast<size_t>(voice.round - 1) % plan.roundPauseFrames.size()];
  // On a repeat the round's pause replaces the first segment's own silence. With two pauses
  // listed, repeats use the first, the second, the first again, and so on.
  enterSegment(voice, 0, pause);
  return true;
}

void Mixer::mixVoice(Voice& voice, std::span<float> bus, size_t frames) {
  const float inverse = 1.0f / static_cast<float>(frames);
  size_t done = 0;
  // One block may cross silences, segments and rounds, so a following sound starts on its exact
  // frame instead of at the next block.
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
    // A segment without a sound has an end of 0 and passes straight on to the next.
    if (voice.position >= end) {
      if (!advance(voice)) voice.active = false;
      continue;
    }
    // Rounded up: 10 source frames at a step of 1.5 give 7 output frames, the last read at 9.0.
    const size_t left = static_cast<size_t>((end - voice.position + voice.step - 1) / voice.step);
    const size_t count = std::min(left, frames - done);
    const int channels = sound->channels();
    // Mono and stereo sounds need different matrices, so a change of channel count rebuilds both
    // the current and the target one.
    if (channels != voice.panChannels) {
      voice.panChannels = channels;
      voice.panNow = panMatrix(voice.pan, channels);
      voice.panTarget = panMatrix(voice.targetPan, channels);
    }
    // The gains move linearly from the block's start to its targets.
    const PanMatrix from = scaled(voice.panNow, voice.gain);
    const PanMatrix to = scaled(voice.panTarget, voice.targetGain);
    const PanMatrix delta{(to.ll - from.ll) * inverse, (to.rl - from.rl) * inverse,
                          (to.lr - from.lr) * inverse, (to.rr - from.rr) * inverse};
    // The ramp spans the whole block, so a sound starting 100 frames into a block of 400 begins a
    // quarter of the way along it.
    const auto at = static_cast<float>(done);
    PanMatrix m{from.ll + delta.ll * at, from.rl + delta.rl * at, from.lr + delta.lr * at,
                from.rr + delta.rr * at};
    float* out = bus.data() + done * 2;
    uint64_t position = voice.position;
    if (channels == 2) {
      resample<2>(*sound, position, voice.step, out, count, m, delta);
    } else {
      resample<1>(*sound, position, voice.step, out, count, m, delta);
    }
    voice.position = position;
    done += count;
  }
  // Taking the targets exactly keeps rounding in the ramp from building up, and also completes the
  // change when the block was silent.
  voice.gain = voice.targetGain;
  voice.pan = voice.targetPan;
  voice.panNow = voice.panTarget;
  if (voice.stopping) voice.active = false;  // faded out over this block
  if (!voice.active) voice.endPending = true;
}

void Mixer::reportEnds() {
  for (Voice& voice : voices_) {
    // If the event cannot be queued, the flag stays set and the next block tries again.
    if (voice.endPending && events_.push({voice.id})) voice.endPending = false;
  }
}

void Mixer::renderBlock(std::span<float> out) {
  const size_t frames = out.size() / 2;
  for (auto& bus : buses_)
    std::fill(bus.begin(), bus.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
  for (Voice& voice : voices_) {
    if (voice.active) mixVoice(voice, buses_[channelIndex(voice.channel)], frames);
  }
  music_.readAdd(std::span(buses_[channelIndex(ChannelType::Music)].data(), frames * 2), 1.0f);

  // The ramps divide by the frame count, so a block must hold at least one frame; render() passes
  // no empty ones.
  const float inverse = 1.0f / static_cast<float>(frames);
  std::fill(out.begin(), out.end(), 0.0f);
  for (ChannelType channel : kAllChannels) {
    const size_t c = channelIndex(channel);
    float gain = channelGains_[c];
    const float delta = (targetChannelGains_[c] - gain) * inverse;
    std::span<float> bus(buses_[c].data(), frames * 2);
    // Voices may play on Master directly. Its gain is left out here because it is applied to the
    // whole sum below, and would otherwise count twice.
    if (channel != ChannelType::Master) {
      for (size_t i = 0; i < frames; ++i, gain += delta) {
        bus[2 * i] *= gain;
        bus[2 * i + 1] *= gain;
      }
      channelGains_[c] = targetChannelGains_[c];
    }
    // The compressor comes after the channel gain, so a quieter Effect setting is also compressed
    // less. It runs on silent blocks too, which lets its envelope fall.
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
  // An odd last sample has no partner; it is silenced and left out of the frames.
  if (stereo.size() % 2) stereo.back() = 0;
  std::span<float> frames = stereo.first(stereo.size() - stereo.size() % 2);
  while (!frames.empty()) {
    // Commands are read before every block, not once per call, so those arriving during a long
    // render still take effect within it.
    applyCommands();
    const size_t count = std::min(frames.size(), kBlockFrames * 2);
    renderBlock(frames.first(count));
    reportEnds();
    frames = frames.subspan(count);
  }
}

}  // namespace veldrun::audio
