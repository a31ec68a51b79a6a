// Announcer: speaks the announcer's lines one at a time on the Voice channel,
// in the voice of the player's side, through the queue's order; a line of
// Type=Interrupt cuts in at once.
#pragma once

#include <optional>
#include <string>

#include "engine/audio/eva/announcer_queue.h"
#include "engine/audio/eva/eva_specs.h"
#include "engine/audio/playback/sound_player.h"

namespace veldrun::audio {

class Announcer {
 public:
  // The pause between two lines.
  static constexpr double kGapMs = 250;

  Announcer(SoundPlayer& player, const EvaSpecs& lines, std::string voiceTag);

  void setVoice(std::string voiceTag) { voiceTag_ = std::move(voiceTag); }
  // False when the line is unknown, has no WAV in this voice, or is not queued.
  bool say(std::string_view line, double nowMs);
  // Once a frame: starts the next line when the current one has ended.
  void update(double nowMs);
  void stop();

  const std::optional<std::string>& speaking() const { return speaking_; }
  const AnnouncerQueue& queue() const { return queue_; }

 private:
  void speak(const EvaLine& line, double nowMs);

  SoundPlayer& player_;
  const EvaSpecs& lines_;
  std::string voiceTag_;
  AnnouncerQueue queue_;
  std::optional<std::string> speaking_;
  std::optional<SoundHandle> handle_;
  double quietSinceMs_ = -kGapMs;
};

}  // namespace veldrun::audio
