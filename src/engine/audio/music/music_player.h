// MusicPlayer: plays music themes on the Music channel, streamed from the MP3
// files of the music folder into the mixer's music ring (decoded a little
// ahead, never a whole track at once). The in-game playlist follows the
// shuffle and repeat options; a named theme (INTRO, SCORE, ...) plays alone.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/audio/audio_random.h"
#include "engine/audio/mixer/mixer.h"
#include "engine/audio/music/music_options.h"
#include "engine/audio/music/playlist.h"
#include "engine/audio/music/theme_specs.h"

namespace veldrun {
class AudioStreamDecoder;
class GameDirectory;
}  // namespace veldrun

namespace veldrun::audio {

// The in-game playlist (in order or shuffled) or one named theme.
enum class PlaylistMode { Normal, NormalShuffle };
using MusicType = std::variant<PlaylistMode, std::string>;

class MusicPlayer {
 public:
  static constexpr double kAheadSeconds = 0.5;

  MusicPlayer(Mixer& mixer, const ThemeSpecs& themes, std::shared_ptr<const GameDirectory> musicFolder,
              MusicOptions options, uint64_t seed = 3);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Playing the type already playing does nothing.
  void play(const MusicType& type);
  void stopPlaying();
  void setShuffleMode(bool shuffle);
  void setRepeatMode(bool repeat);
  // Plays a theme of the playlist now; false when it is not in the playlist.
  bool selectPlaylistItem(std::string_view theme);

  const MusicOptions& options() const { return options_; }
  const Playlist& playlist() const { return playlist_; }
  // The theme heard now (the decoder runs a little ahead of it).
  std::optional<std::string> currentTheme() const;
  // A theme is being decoded or still heard.
  bool isPlaying() const { return decoding_.has_value() || currentTheme().has_value(); }

  // Once a frame (and before each block of an offline render): keeps about
  // kAheadSeconds decoded ahead and moves on when a theme ends.
  void update();

 private:
  // Starts the theme, skipping themes whose file is missing when `inPlaylist`
  // (a whole pass without a playable file stops). `cutOff` drops what the
  // ring still holds; a theme that ended on its own is followed without a gap.
  void start(std::optional<std::string> theme, bool inPlaylist, bool cutOff);
  bool open(const ThemeSpec& theme);
  void onThemeEnded();
  void feed();

  Mixer& mixer_;
  const ThemeSpecs& themes_;
  std::shared_ptr<const GameDirectory> folder_;
  MusicOptions options_;
  AudioRandom random_;
  std::optional<MusicType> playing_;
  Playlist playlist_;
  std::optional<std::string> decoding_;
  // Where each theme starts in the ring's frames (an empty name: silence from there).
  struct Start {
    uint64_t frame;
    std::string theme;
  };
  std::deque<Start> timeline_;
  std::unique_ptr<AudioStreamDecoder> decoder_;
  uint32_t generation_ = 0;
  bool resetSent_ = true;
  size_t framesOfTheme_ = 0;
  size_t silentEnds_ = 0;  // themes in a row that ended without a frame
};

}  // namespace veldrun::audio
