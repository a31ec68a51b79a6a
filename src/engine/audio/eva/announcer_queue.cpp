/*
 * Keeps waiting lines sorted by falling priority, with equal ones in order of arrival, so next()
 * takes the front after dropping stale entries.
 */
#include "engine/audio/eva/announcer_queue.h"

#include <algorithm>

#include "common/text.h"

namespace veldrun::audio {

bool AnnouncerQueue::push(const Entry& entry, const std::optional<std::string>& speaking) {
  if (speaking && text::equalsIgnoreCase(*speaking, entry.line)) return false;
  if (std::any_of(waiting_.begin(), waiting_.end(),
                  [&](const Entry& e) { return text::equalsIgnoreCase(e.line, entry.line); }))
    return false;
  // After every line that matters as much or more.
  auto at = std::find_if(waiting_.begin(), waiting_.end(),
                         [&](const Entry& e) { return e.priority < entry.priority; });
  if (waiting_.size() >= kCapacity) {
    // The queue is full and no waiting line has a lower priority, so the new one is dropped.
    if (at == waiting_.end()) return false;
    waiting_.pop_back();
    // Searched again because pop_back() may have removed the very entry `at` pointed to; the new
    // line then goes at the end.
    at = std::find_if(waiting_.begin(), waiting_.end(),
                      [&](const Entry& e) { return e.priority < entry.priority; });
  }
  waiting_.insert(at, entry);
  return true;
}

std::optional<AnnouncerQueue::Entry> AnnouncerQueue::next(double nowMs) {
  std::erase_if(waiting_, [&](const Entry& e) { return nowMs - e.queuedAtMs > kMaxWaitMs; });
  if (waiting_.empty()) return std::nullopt;
  Entry entry = waiting_.front();
  waiting_.erase(waiting_.begin());
  return entry;
}

}  // namespace veldrun::audio
