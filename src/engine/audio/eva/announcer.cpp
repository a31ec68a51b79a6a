/*
 * Plays one announcer line at a time and keeps the rest in a queue. say() either cuts in or
 * queues, and update() notices the end of a line, waits out the gap and starts the next. handle_
 * and speaking_ are set and cleared together.
 */
#include "engine/audio/eva/announcer.h"

#include "common/log.h"

namespace veldrun::audio {

Announcer::Announcer(SoundPlayer& player, const EvaSpecs& lines, std::string voiceTag)
    : player_(player), lines_(lines), voiceTag_(std::move(voiceTag)) {}

bool Announcer::say(std::string_view name, double nowMs) {
  const EvaLine* line = lines_.find(name);
  if (!line) {
    log::warn("Eva", "The announcer line {} is not defined", name);
    return false;
  }
  if (!line->voices.contains(voiceTag_)) {
    log::warn("Eva", "The announcer line {} has no sound for the voice {}", name, voiceTag_);
    return false;
  }
  if (line->interrupts) {
    // Cutting in skips the gap and the queue; lines already waiting stay there.
    if (handle_) player_.stop(*handle_);
    speak(*line, nowMs);
    return true;
  }
  const bool queued = queue_.push({line->name, line->priority, nowMs}, speaking_);
  // Updating at once lets a line queued during silence start in this call, not a frame later.
  update(nowMs);
  return queued;
}

void Announcer::speak(const EvaLine& line, double nowMs) {
  SoundSpec spec;
  spec.name = line.name;
  spec.sounds = {*line.voices.find(voiceTag_)};
  spec.priority = line.priority;
  spec.type = kSoundScreen;
  PlayOptions options;
  options.channel = ChannelType::Voice;
  handle_ = player_.playWithOptions(spec, options);
  speaking_ = handle_ ? std::optional(line.name) : std::nullopt;
  // A line that failed to start restarts the gap, which also ends the loop in update().
  if (!handle_) quietSinceMs_ = nowMs;
}

void Announcer::update(double nowMs) {
  if (handle_ && !player_.isPlaying(*handle_)) {
    handle_.reset();
    speaking_.reset();
    quietSinceMs_ = nowMs;
  }
  while (!handle_ && nowMs - quietSinceMs_ >= kGapMs) {
    const std::optional<AnnouncerQueue::Entry> next = queue_.next(nowMs);
    if (!next) return;
    if (const EvaLine* line = lines_.find(next->line)) speak(*line, nowMs);
  }
}

void Announcer::stop() {
  if (handle_) player_.stop(*handle_);
  handle_.reset();
  speaking_.reset();
  queue_.clear();
}

}  // namespace veldrun::audio
