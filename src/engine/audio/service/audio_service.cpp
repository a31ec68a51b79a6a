#include "engine/audio/service/audio_service.h"

#include "common/log.h"
#include "engine/audio/music/music_options.h"
#include "engine/audio/specs/sound_preflight.h"

namespace veldrun::audio {

namespace {

SoundBufferCache::Loader loaderOf(const AudioContent& content) {
  if (content.files) return vfsSoundLoader(*content.files);
  return [](std::string_view name) -> SharedPcm {
    log::error("Audio", "Audio file \"{}\" is not available: no game files are mounted", name);
    return nullptr;
  };
}

}  // namespace

AudioService::AudioService(Mixer& mixer, AudioContent content, AudioPreferences* preferences, uint64_t seed)
    : content_(std::move(content)),
      preferences_(preferences),
      specs_(content_.soundIni),
      evaLines_(content_.evaIni),
      themes_(content_.themeIni),
      buffers_(loaderOf(content_)),
      system_(mixer, buffers_, seed),
      announcer_(system_, evaLines_, evaLines_.voiceTags().empty() ? "" : evaLines_.voiceTags().front()) {
  if (preferences_) system_.setMixerSettings(loadMixerSettings(*preferences_));
  if (content_.files) checkSoundFiles(specs_, *content_.files);
  if (content_.musicFolder) {
    music_ = std::make_unique<MusicPlayer>(mixer, themes_, content_.musicFolder,
                                           preferences_ ? loadMusicOptions(*preferences_) : MusicOptions(),
                                           seed + 1);
  } else {
    log::info("Audio", "No music folder: music will not be played");
  }
}

AudioService::~AudioService() {
  announcer_.stop();
  system_.stopAll();
  if (music_) music_->stopPlaying();
  if (preferences_) {
    saveMixerSettings(*preferences_, system_.mixerSettings());
    if (music_) saveMusicOptions(*preferences_, music_->options());
  }
}

const SoundSpec* AudioService::resolve(std::string_view soundOrKey) const {
  if (const SoundSpec* spec = specs_.find(soundOrKey)) return spec;
  if (content_.audioVisual.has(soundOrKey)) {
    const std::optional<std::string> name = soundOfKey(content_.audioVisual, soundOrKey);
    if (!name) return nullptr;
    if (const SoundSpec* spec = specs_.find(*name)) return spec;
    log::warn("Sound", "Sound \"{}\" is not defined", *name);
    return nullptr;
  }
  log::warn("Sound", "Sound \"{}\" is not defined", soundOrKey);
  return nullptr;
}

std::optional<SoundHandle> AudioService::play(std::string_view soundOrKey, ChannelType channel) {
  const SoundSpec* spec = resolve(soundOrKey);
  return spec ? system_.play(*spec, channel) : std::nullopt;
}

void AudioService::playMusic(const MusicType& type) {
  if (music_) music_->play(type);
}

void AudioService::stopMusic() {
  if (music_) music_->stopPlaying();
}

void AudioService::setMixerSettings(const MixerSettings& settings) {
  system_.setMixerSettings(settings);
  if (preferences_) saveMixerSettings(*preferences_, settings);
}

void AudioService::update(double nowMs) {
  system_.update();
  announcer_.update(nowMs);
  if (music_) music_->update();
}

}  // namespace veldrun::audio
