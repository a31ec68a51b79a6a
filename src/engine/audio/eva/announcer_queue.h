// AnnouncerQueue: which announcer line speaks next. One line speaks at a
// time; the waiting ones go by priority, then by arrival. A line already
// speaking or waiting is not queued twice, stale news (waiting longer than
// kMaxWaitMs) is dropped, and the queue holds at most kCapacity lines (a new
// line pushes out the least important, newest one, or is itself dropped).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/specs/sound_spec.h"

namespace veldrun::audio {

class AnnouncerQueue {
 public:
  static constexpr size_t kCapacity = 6;
  static constexpr double kMaxWaitMs = 8000;

  struct Entry {
    std::string line;
    SoundPriority priority = SoundPriority::Normal;
    double queuedAtMs = 0;
  };

  // `speaking` is the line that speaks now, if any. False when not queued.
  bool push(const Entry& entry, const std::optional<std::string>& speaking);
  // The next line to speak at `nowMs`, stale ones dropped.
  std::optional<Entry> next(double nowMs);
  void clear() { waiting_.clear(); }
  const std::vector<Entry>& waiting() const { return waiting_; }

 private:
  std::vector<Entry> waiting_;  // most important first
};

}  // namespace veldrun::audio
