/*
 * Keeps a play order separate from the list it was made from, so the order can be drawn again at
 * any time without losing the original one. The constructor and rebuild both fill the order
 * through one helper, and an index marks the current entry. That index stays below the number of
 * entries unless there are none, which selecting, advancing and rebuilding all preserve.
 */
#include "engine/audio/music/playlist.h"

#include <algorithm>

#include "common/text.h"

namespace veldrun::audio {

namespace {

// Works on its own copy of the list, moving one random remaining entry out per round, so each
// entry comes up exactly once. With A, B, C and picks 1, 1, 0 the order is B, C, A.
std::vector<std::string> ordered(std::vector<std::string> themes, bool shuffle, AudioRandom& random) {
  if (!shuffle) return themes;
  std::vector<std::string> order;
  while (!themes.empty()) {
    const size_t pick = random.index(themes.size());
    order.push_back(std::move(themes[pick]));
    themes.erase(themes.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return order;
}

}  // namespace

// The order is built from the member, not from the moved-out parameter; this relies on themes_
// being declared before entries_.
Playlist::Playlist(std::vector<std::string> themes, bool shuffle, AudioRandom& random)
    : themes_(std::move(themes)), entries_(ordered(themes_, shuffle, random)) {}

std::optional<std::string> Playlist::current() const {
  if (entries_.empty()) return std::nullopt;
  return entries_[current_];
}

bool Playlist::select(std::string_view theme) {
  // With duplicate names the first match in play order wins.
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const std::string& entry) { return text::equalsIgnoreCase(entry, theme); });
  if (found == entries_.end()) return false;
  current_ = static_cast<size_t>(found - entries_.begin());
  return true;
}

void Playlist::advance(bool repeat) {
  // The empty check also guards the modulo against a zero divisor. With three entries, index 2
  // goes to (2 + 1) % 3 = 0.
  if (!entries_.empty() && !repeat) current_ = (current_ + 1) % entries_.size();
}

void Playlist::rebuild(bool shuffle, AudioRandom& random) {
  // A copy of the name, since the old entries are about to be replaced.
  const std::optional<std::string> keep = current();
  entries_ = ordered(themes_, shuffle, random);
  // The old index may not fit the new order, so start from a valid one before looking the kept
  // name up.
  current_ = 0;
  if (keep) select(*keep);
}

}  // namespace veldrun::audio
