/*
 * Chooses a theme, decodes it in blocks into the mixer's ring and records in a timeline at which
 * ring frame each theme begins. Requests go through start, which opens a decoder but writes no
 * samples; update, called regularly, does the writing. After a cut, update holds back until the
 * mixer confirms the current generation. When a decoder runs dry, onThemeEnded picks the
 * successor, and what is heard is found by comparing the timeline with the ring's read counter.
 */
#include "engine/audio/music/music_player.h"

#include <algorithm>
#include <vector>

#include "common/log.h"
#include "common/text.h"
#include "engine/audio/mixer/pan.h"
#include "engine/data/formats/audio/audio_stream_decoder.h"
#include "engine/data/vfs/game_directory.h"

namespace veldrun::audio {

namespace {

// Decoded per step of feeding the ring.
constexpr size_t kFeedFrames = 4096;

std::vector<std::string> namesOf(const std::vector<const ThemeSpec*>& themes) {
  std::vector<std::string> names;
  for (const ThemeSpec* theme : themes) names.push_back(theme->name);
  return names;
}

bool sameType(const MusicType& a, const MusicType& b) {
  if (a.index() != b.index()) return false;
  // Theme names match without regard to case; the index test above makes both std::get calls
  // valid.
  if (const auto* name = std::get_if<std::string>(&a))
    return text::equalsIgnoreCase(*name, std::get<std::string>(b));
  return std::get<PlaylistMode>(a) == std::get<PlaylistMode>(b);
}

}  // namespace

// The mixer and the theme specs are held by reference and must outlive the player. Nothing is
// opened until play or selectPlaylistItem.
MusicPlayer::MusicPlayer(Mixer& mixer, const ThemeSpecs& themes,
                         std::shared_ptr<const GameDirectory> musicFolder, MusicOptions options,
                         uint64_t seed)
    : mixer_(mixer),
      themes_(themes),
      folder_(std::move(musicFolder)),
      options_(std::move(options)),
      random_(seed) {}

// Defined here, where AudioStreamDecoder is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
MusicPlayer::~MusicPlayer() = default;

void MusicPlayer::play(const MusicType& type) {
  // The test of decoding_ lets a theme that has run out, or never opened, be started again by the
  // same request.
  if (playing_ && sameType(*playing_, type) && decoding_) return;
  if (const auto* name = std::get_if<std::string>(&type)) {
    playing_ = type;
    if (!themes_.find(*name)) {
      log::warn("Music", "No music spec found for type {}", *name);
      // An unknown name still cuts off the music before it and leaves silence.
      start(std::nullopt, false, true);
      return;
    }
    start(*name, false, true);
    return;
  }
  playing_ = type;
  const bool shuffle = options_.shuffle || std::get<PlaylistMode>(type) == PlaylistMode::NormalShuffle;
  playlist_ = Playlist(namesOf(themes_.normal()), shuffle, random_);
  if (options_.repeat && !options_.repeatTheme.empty()) playlist_.select(options_.repeatTheme);
  start(playlist_.current(), true, true);
}

void MusicPlayer::stopPlaying() {
  playing_.reset();
  start(std::nullopt, false, true);
}

void MusicPlayer::setShuffleMode(bool shuffle) {
  options_.shuffle = shuffle;
  // NormalShuffle keeps the list shuffled even when the option is switched off. The theme being
  // decoded plays on either way.
  const bool forced = playing_ && std::holds_alternative<PlaylistMode>(*playing_) &&
                      std::get<PlaylistMode>(*playing_) == PlaylistMode::NormalShuffle;
  playlist_.rebuild(shuffle || forced, random_);
}

void MusicPlayer::setRepeatMode(bool repeat) {
  options_.repeat = repeat;
  // The theme heard comes before the one being decoded, which may already be the next; with
  // neither, the name is empty.
  options_.repeatTheme = repeat ? currentTheme().value_or(decoding_.value_or("")) : "";
}

bool MusicPlayer::selectPlaylistItem(std::string_view theme) {
  if (!playlist_.select(theme)) return false;
  if (options_.repeat) options_.repeatTheme = std::string(theme);
  start(playlist_.current(), true, true);
  return true;
}

bool MusicPlayer::open(const ThemeSpec& theme) {
  const std::string file = theme.fileName();
  if (!folder_ || !folder_->containsFile(file)) {
    log::warn("Music", "The music file {} of the theme {} is missing", file, theme.name);
    return false;
  }
  try {
    // Opening or decoding setup may throw; decoder_ then stays null, as start left it, and the
    // caller treats the file like a missing one.
    decoder_ = std::make_unique<AudioStreamDecoder>(folder_->openFile(file), mixer_.sampleRate());
    return true;
  } catch (const std::exception& e) {
    log::warn("Music", "The music file {} cannot be played: {}", file, e.what());
    return false;
  }
}

void MusicPlayer::start(std::optional<std::string> theme, bool inPlaylist, bool cutOff) {
  decoder_.reset();
  decoding_.reset();
  // The write counter marks where the new theme begins. After a cut nothing is written until the
  // mixer has moved the read counter up to this same frame, so the mark stays right.
  const uint64_t startFrame = mixer_.music().framesWritten();
  framesOfTheme_ = 0;
  if (cutOff) {
    // What the ring holds of the previous theme is dropped first.
    silentEnds_ = 0;
    ++generation_;
    // A full command queue makes this false, and update sends the command again.
    resetSent_ = mixer_.send({.kind = MixerCommand::Kind::ResetMusic, .voice = generation_});
  }
  // At most one pass over the playlist, so a list without a playable file ends the loop; an empty
  // list makes no attempt.
  const size_t attempts = inPlaylist ? playlist_.entries().size() : 1;
  for (size_t attempt = 0; theme && attempt < attempts; ++attempt) {
    if (const ThemeSpec* spec = themes_.find(*theme); spec && open(*spec)) {
      decoding_ = spec->name;
      timeline_.push_back({startFrame, spec->name});
      // The remembered theme is the one that really opened, which may differ from the one asked
      // for.
      if (options_.repeat && inPlaylist) options_.repeatTheme = spec->name;
      return;
    }
    if (!inPlaylist) break;
    playlist_.advance(false);
    theme = playlist_.current();
  }
  // The empty name makes currentTheme report nothing once playback reaches this frame.
  timeline_.push_back({startFrame, ""});
  if (inPlaylist) log::warn("Music", "No theme of the playlist can be played; the music stops");
}

void MusicPlayer::onThemeEnded() {
  // Counted before start sets framesOfTheme_ back to 0. With three playlist entries, the third
  // silent end in a row stops the music; one audible theme resets the count.
  silentEnds_ = framesOfTheme_ == 0 ? silentEnds_ + 1 : 0;
  const auto* name = playing_ ? std::get_if<std::string>(&*playing_) : nullptr;
  const ThemeSpec* named = name ? themes_.find(*name) : nullptr;
  // A named theme follows its own repeat flag, while a playlist goes on for as long as something
  // is set to play.
  const bool again = named ? named->repeat : playing_.has_value();
  // Themes that play nothing end the music after one pass instead of spinning.
  if (!again || silentEnds_ >= std::max<size_t>(1, playlist_.entries().size())) {
    decoder_.reset();
    decoding_.reset();
    timeline_.push_back({mixer_.music().framesWritten(), ""});
    return;
  }
  if (named) {
    start(named->name, false, false);
    return;
  }
  playlist_.advance(options_.repeat);
  start(playlist_.current(), true, false);
}

// Needs a decoder, as the caller checks. With a 44100 Hz mixer the target is 22050 frames ahead,
// which the last block may overshoot by up to 4095.
void MusicPlayer::feed() {
  StreamRing& ring = mixer_.music();
  const int channels = decoder_->channels();
  // At the centre a stereo source passes through unchanged, and a mono one goes to both sides at
  // about 0.707.
  const PanMatrix centre = panMatrix(0, channels);
  std::vector<int16_t> decoded(kFeedFrames * static_cast<size_t>(channels));
  std::vector<float> stereo(kFeedFrames * 2);
  const auto ahead = static_cast<size_t>(kAheadSeconds * mixer_.sampleRate());
  // The decoder is tested on each turn because onThemeEnded may have removed it. Room for a full
  // block is required first, so the write below takes every frame.
  while (decoder_ && ring.writableFrames() >= kFeedFrames && ring.readableFrames() < ahead) {
    const size_t frames = decoder_->read(decoded);
    for (size_t i = 0; i < frames; ++i) {
      const float l = static_cast<float>(decoded[i * static_cast<size_t>(channels)]) / 32768.0f;
      const float r = channels == 2 ? static_cast<float>(decoded[i * 2 + 1]) / 32768.0f : 0.0f;
      stereo[2 * i] = centre.ll * l + centre.rl * r;
      stereo[2 * i + 1] = centre.lr * l + centre.rr * r;
    }
    ring.write(std::span(stereo).first(frames * 2));
    framesOfTheme_ += frames;
    // A short read marks the end. A theme of exactly 8192 frames ends on a third read of 0 frames,
    // yet is not counted as silent because framesOfTheme_ is 8192.
    if (frames < kFeedFrames) onThemeEnded();
  }
}

std::optional<std::string> MusicPlayer::currentTheme() const {
  const uint64_t heard = mixer_.music().framesRead();
  const Start* now = nullptr;
  for (const Start& start : timeline_) {
    // Frames in the timeline never decrease, so the last match is the theme heard; of entries at
    // the same frame, the later one wins. Until a cut has been applied, this still gives the old
    // theme.
    if (start.frame <= heard) now = &start;
  }
  if (!now || now->theme.empty()) return std::nullopt;
  return now->theme;
}

void MusicPlayer::update() {
  // Starts behind the one heard now are history.
  const uint64_t heard = mixer_.music().framesRead();
  while (timeline_.size() >= 2 && timeline_[1].frame <= heard) timeline_.pop_front();
  if (!resetSent_) resetSent_ = mixer_.send({.kind = MixerCommand::Kind::ResetMusic, .voice = generation_});
  // Nothing is written until the mixer has dropped the previous theme's frames.
  if (!resetSent_ || mixer_.musicGeneration() != generation_) return;
  if (decoder_) feed();
}

}  // namespace veldrun::audio
