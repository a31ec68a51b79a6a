// Playlist: the in-game music order. Built from the themes marked normal, in
// list order or shuffled (a random remaining theme at a time); it moves to
// the next entry (the same one with repeat) and wraps around.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_random.h"

namespace veldrun::audio {

class Playlist {
 public:
  Playlist() = default;
  Playlist(std::vector<std::string> themes, bool shuffle, AudioRandom& random);

  bool empty() const { return entries_.empty(); }
  const std::vector<std::string>& entries() const { return entries_; }
  // Nothing when the playlist is empty.
  std::optional<std::string> current() const;
  // False (nothing changes) when the theme is not in the list.
  bool select(std::string_view theme);
  void advance(bool repeat);
  // The order built again (shuffled or in list order) with the current entry kept current.
  void rebuild(bool shuffle, AudioRandom& random);

 private:
  std::vector<std::string> themes_;   // list order
  std::vector<std::string> entries_;  // play order
  size_t current_ = 0;
};

}  // namespace veldrun::audio
