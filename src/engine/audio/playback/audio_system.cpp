/*
 * Tracks sounds as instances, each holding a mixer voice or waiting without one, and talks to the
 * mixer only through queued commands and returned events. Starting a sound checks its limit,
 * builds a plan, then asks for a voice, which may mean taking one from another instance. A stopped
 * instance that has a voice stays listed until the mixer reports that voice's end; a plan is held
 * separately for as long as its voice runs. Since both those reports and unsent commands are
 * handled in update, it has to be called regularly.
 */
#include "engine/audio/playback/audio_system.h"

#include <algorithm>
#include <cmath>

#include "common/log.h"
#include "common/text.h"

namespace veldrun::audio {

namespace {

double finiteOr(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

}  // namespace

// The cap is at most half the mixer's voices, because voices told to stop no longer count towards
// it while the mixer may still be playing them. The channel gains go out first, ahead of any start
// command.
AudioSystem::AudioSystem(Mixer& mixer, SoundBufferCache& buffers, uint64_t seed, int voiceCap)
    : mixer_(mixer),
      buffers_(buffers),
      random_(seed),
      voiceCap_(std::clamp(voiceCap, 1, Mixer::kMaxVoices / 2)) {
  sendChannelGains();
}

AudioSystem::Instance* AudioSystem::find(SoundHandle handle) {
  auto it = std::find_if(instances_.begin(), instances_.end(),
                         [&](const Instance& i) { return i.handle == handle; });
  return it == instances_.end() ? nullptr : &*it;
}

const AudioSystem::Instance* AudioSystem::find(SoundHandle handle) const {
  auto it = std::find_if(instances_.begin(), instances_.end(),
                         [&](const Instance& i) { return i.handle == handle; });
  return it == instances_.end() ? nullptr : &*it;
}

// Goes through the outbox even when the queue has room, so commands keep their order and a stop
// cannot overtake its own start.
void AudioSystem::send(const MixerCommand& command) {
  outbox_.push_back(command);
  flush();
}

// Sends until the mixer refuses one, then drops just the sent ones from the front. The rest wait
// for the next send or update.
void AudioSystem::flush() {
  size_t sent = 0;
  while (sent < outbox_.size() && mixer_.send(outbox_[sent])) ++sent;
  outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void AudioSystem::sendChannelGains() {
  MixerCommand command{.kind = MixerCommand::Kind::ChannelGains};
  for (ChannelType channel : kAllChannels)
    command.channelGains[channelIndex(channel)] = static_cast<float>(settings_.gain(channel));
  send(command);
}

void AudioSystem::setMixerSettings(const MixerSettings& settings) {
  settings_ = settings;
  sendChannelGains();
}

// Counts the voices held against the cap. Stopping instances are left out, so a stolen voice frees
// its place at once.
size_t AudioSystem::mixedVoices() const {
  return static_cast<size_t>(std::count_if(instances_.begin(), instances_.end(),
                                           [](const Instance& i) { return i.voice != 0 && !i.stopping; }));
}

// Virtual instances count too, so a muted loop still uses up its spec's limit.
size_t AudioSystem::instancesOf(std::string_view spec) const {
  return static_cast<size_t>(std::count_if(instances_.begin(), instances_.end(), [&](const Instance& i) {
    return !i.stopping && text::equalsIgnoreCase(i.spec, spec);
  }));
}

bool AudioSystem::isVirtual(SoundHandle handle) const {
  const Instance* instance = find(handle);
  return instance && !instance->stopping && instance->voice == 0;
}

std::optional<double> AudioSystem::volumeOf(SoundHandle handle) const {
  const Instance* instance = find(handle);
  return instance ? std::optional(instance->volume) : std::nullopt;
}

std::optional<double> AudioSystem::panOf(SoundHandle handle) const {
  const Instance* instance = find(handle);
  return instance ? std::optional(instance->pan) : std::nullopt;
}

bool AudioSystem::isPlaying(SoundHandle handle) const {
  const Instance* instance = find(handle);
  return instance && !instance->stopping;
}

// Below the cap a voice is simply handed out; at the cap another instance must yield, if stealing
// is allowed. No instance is removed from the list here, so the caller's reference stays valid.
bool AudioSystem::giveVoice(Instance& instance, bool maySteal) {
  if (mixedVoices() >= static_cast<size_t>(voiceCap_)) {
    if (!maySteal) return false;
    // The least important voice, the oldest among equals.
    Instance* victim = nullptr;
    for (Instance& other : instances_) {
      if (other.voice == 0 || other.stopping || &other == &instance) continue;
      // Strictly lower, so among equals the first found stays the victim, and the list is in start
      // order.
      if (!victim || other.priority < victim->priority) victim = &other;
    }
    // An equal priority is enough to steal; only a more important victim keeps its voice.
    if (!victim || victim->priority > instance.priority) return false;
    if (victim->looping) {
      // A loop lives on as a virtual instance, while a one-shot is stopped for good. The stop does
      // not erase the victim, because it still has a voice.
      takeVoice(*victim);
    } else {
      stop(victim->handle);
    }
  }
  instance.voice = nextVoice_++;
  // Voice 0 means virtual, so the counter skips it when it wraps.
  if (nextVoice_ == 0) nextVoice_ = 1;
  // The command carries only a raw plan pointer. This second owner keeps the plan alive even if
  // the instance loses the voice or is erased first.
  inFlight_.push_back({instance.voice, instance.plan});
  send({.kind = MixerCommand::Kind::Start,
        .voice = instance.voice,
        .plan = instance.plan.get(),
        .channel = instance.channel,
        .gain = static_cast<float>(instance.volume),
        .pan = static_cast<float>(instance.pan)});
  return true;
}

// The instance forgets its voice at once, so the later end report for that voice clears only the
// in-flight plan and leaves the instance in place.
void AudioSystem::takeVoice(Instance& instance) {
  if (instance.voice == 0) return;
  send({.kind = MixerCommand::Kind::Stop, .voice = instance.voice});
  instance.voice = 0;
}

std::optional<SoundHandle> AudioSystem::playWithOptions(const SoundSpec& spec, const PlayOptions& options) {
  if (spec.sounds.empty()) return std::nullopt;
  // With a limit of 2 and two instances playing, a third is refused, unless the spec has the
  // interrupt control: then the oldest one is stopped to make room. A negative limit counts as 0.
  if (options.limit && instancesOf(spec.name) >= static_cast<size_t>(std::max(*options.limit, 0))) {
    if (!spec.hasControl(kControlInterrupt)) return std::nullopt;
    auto oldest = std::find_if(instances_.begin(), instances_.end(), [&](const Instance& i) {
      return !i.stopping && text::equalsIgnoreCase(i.spec, spec.name);
    });
    if (oldest != instances_.end()) stop(oldest->handle);
  }
  SharedPlan plan = buildVoicePlan(
      spec, options.loopCount, random_, [this](std::string_view name) { return buffers_.get(name); },
      mixer_.sampleRate());
  // No plan means that none of the chosen sounds could be found.
  if (!plan) return std::nullopt;

  Instance instance;
  instance.handle = nextHandle_++;
  // Handle 0 is the value of an unset instance, so it is skipped on wrapping.
  if (nextHandle_ == 0) nextHandle_ = 1;
  instance.spec = spec.name;
  instance.priority = spec.priority;
  instance.plan = std::move(plan);
  instance.channel = options.channel;
  // A volume that is not finite becomes silence and a negative one 0; a pan of 1.7 becomes 1.
  instance.volume = std::max(0.0, finiteOr(options.volume, 0));
  instance.pan = std::clamp(finiteOr(options.pan, 0), -1.0, 1.0);
  instance.looping = options.loopCount != 0;
  instances_.push_back(std::move(instance));
  Instance& added = instances_.back();
  // A muted loop waits as a virtual voice; so does a loop that finds no voice.
  const bool heard = added.volume > 0 || !added.looping;
  if (heard && !giveVoice(added, true) && !added.looping) {
    // A failed request changes nothing in the list, so the new instance is still the last one.
    instances_.pop_back();
    return std::nullopt;
  }
  return added.handle;
}

// The loop count is 0 unless the spec has the loop control, which makes the sound a one-shot.
std::optional<SoundHandle> AudioSystem::play(const SoundSpec& spec, ChannelType channel) {
  return playWithOptions(spec, {.channel = channel,
                                .volume = spec.volume / 100 * drawVolumeVariation(spec, random_),
                                .pan = 0,
                                .limit = spec.limit,
                                .loopCount = defaultLoopCount(spec)});
}

void AudioSystem::setVolume(SoundHandle handle, double volume) {
  Instance* instance = find(handle);
  if (!instance || instance->stopping) return;
  // A value that is not finite keeps the present volume.
  instance->volume = std::max(0.0, finiteOr(volume, instance->volume));
  // A loop turned down to 0 gives its voice up for others; a muted one-shot keeps its voice and
  // runs to its end.
  if (instance->looping && instance->volume == 0) {
    takeVoice(*instance);
  } else if (instance->voice != 0) {
    send({.kind = MixerCommand::Kind::Update,
          .voice = instance->voice,
          .gain = static_cast<float>(instance->volume),
          .pan = static_cast<float>(instance->pan)});
  } else if (instance->volume > 0) {
    // Becoming audible takes only a free voice, never another sound's. If there is none, update
    // tries again later.
    giveVoice(*instance, false);
  }
}

void AudioSystem::setPan(SoundHandle handle, double pan) {
  Instance* instance = find(handle);
  if (!instance || instance->stopping) return;
  // Stored for a virtual instance too, and sent with its next start command.
  instance->pan = std::clamp(finiteOr(pan, instance->pan), -1.0, 1.0);
  if (instance->voice != 0)
    send({.kind = MixerCommand::Kind::Update,
          .voice = instance->voice,
          .gain = static_cast<float>(instance->volume),
          .pan = static_cast<float>(instance->pan)});
}

void AudioSystem::stop(SoundHandle handle) {
  Instance* instance = find(handle);
  if (!instance || instance->stopping) return;
  instance->stopping = true;
  if (instance->voice != 0) send({.kind = MixerCommand::Kind::Stop, .voice = instance->voice});
  // The instance goes once its voice has ended; a virtual one goes now.
  if (instance->voice == 0) std::erase_if(instances_, [&](const Instance& i) { return i.handle == handle; });
}

void AudioSystem::stopAll() {
  // Handles are copied first because stopping a virtual instance erases it from the list being
  // walked.
  std::vector<SoundHandle> handles;
  for (const Instance& instance : instances_) handles.push_back(instance.handle);
  for (SoundHandle handle : handles) stop(handle);
}

// Releases the plan, and the instance too if it still holds this voice.
void AudioSystem::onVoiceEnded(uint32_t voice) {
  std::erase_if(inFlight_, [&](const InFlight& f) { return f.voice == voice; });
  std::erase_if(instances_, [&](const Instance& i) { return i.voice == voice; });
}

void AudioSystem::update() {
  flush();
  // Ended voices are cleared before any are handed out, so their places can be filled in this same
  // call.
  while (std::optional<MixerEvent> event = mixer_.receive()) {
    onVoiceEnded(event->voice);
  }
  // Free voices go to the heard virtual loops, the most important first.
  std::vector<SoundHandle> waiting;
  for (const Instance& instance : instances_) {
    if (instance.voice == 0 && !instance.stopping && instance.volume > 0) waiting.push_back(instance.handle);
  }
  // Stable, so loops of equal priority keep their start order.
  std::stable_sort(waiting.begin(), waiting.end(),
                   [&](SoundHandle a, SoundHandle b) { return find(a)->priority > find(b)->priority; });
  for (SoundHandle handle : waiting) {
    // Without stealing, a refusal means the cap is reached, so the remaining loops would be
    // refused too. Nothing is erased in this loop, so each handle is still found.
    if (!giveVoice(*find(handle), false)) break;
  }
}

}  // namespace veldrun::audio
