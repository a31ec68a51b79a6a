/*
 * Chooses the sound output once, at construction: a WAV file, the audio device or none. With a
 * device, its callback pulls sound from the mixer; with a file, frameDone renders the mixer and
 * writes the blocks itself. A null mixer_ means no output, and makeService then gives the silent
 * service.
 */
#include "shell/desktop_audio.h"

#include <chrono>
#include <stdexcept>

#include "common/log.h"
#include "engine/audio/offline/offline_render.h"
#include "engine/audio/service/audio_service.h"
#include "platform/audio_device.h"

namespace veldrun::shell {

DesktopAudio::DesktopAudio(const std::optional<std::filesystem::path>& audioOut) {
  auto mixer = std::make_unique<audio::Mixer>();
  if (audioOut) {
    file_ = std::make_unique<audio::WavWriter>(*audioOut, mixer->sampleRate());
    description_ = "file " + audioOut->string();
    mixer_ = std::move(mixer);
  } else {
    try {
      audio::Mixer& target = *mixer;
      // The callback refers to the Mixer object and not to the local pointer, so it stays valid
      // when ownership moves to mixer_ below.
      device_ = std::make_unique<platform::AudioDevice>(
          target.sampleRate(), [&target](std::span<float> out) { target.render(out); });
      description_ = "device (" + device_->driver() + ")";
      mixer_ = std::move(mixer);
    } catch (const std::runtime_error& e) {
      // mixer_ stays null here, which is how the other methods know there is no output.
      description_ = std::string("none: ") + e.what();
    }
  }
  if (mixer_) {
    log::info("Audio", "Sound output: {}", description_);
  } else {
    log::warn("Audio", "No sound output ({}); the program goes on silently", description_);
  }
}

DesktopAudio::~DesktopAudio() {
  device_.reset();  // the callback stops before the mixer goes
}

std::unique_ptr<audio::SoundService> DesktopAudio::makeService(audio::AudioContent content,
                                                               audio::AudioPreferences* preferences) {
  if (!mixer_) return std::make_unique<audio::SilentSoundService>(preferences);
  // A file render is the same on every run; a live device varies its sounds.
  const uint64_t seed =
      file_ ? 1 : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return std::make_unique<audio::AudioService>(*mixer_, std::move(content), preferences, seed);
}

void DesktopAudio::frameDone() {
  if (!file_) return;
  // The amount depends on frames shown and not on time passed: a mixer rate of 48000, for example,
  // gives 48000 / 60 = 800 per call, however long the frame took.
  audio::renderOffline(*mixer_, static_cast<uint64_t>(mixer_->sampleRate() / kFramesPerSecond),
                       {.beforeBlock = {}, .keepGoing = {}, .sink = [this](std::span<const float> block) {
                          file_->write(block);
                        }});
}

}  // namespace veldrun::shell
