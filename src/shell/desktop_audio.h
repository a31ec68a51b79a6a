// The window's sound output. Normally the audio device pulls the mixer; with
// an audio-out file the mixer is rendered instead, one display frame's worth
// per frame, into that WAV file (no device, so the file is the same on every
// run); when no device opens, sound is off and the silent service stands in.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/mixer/mixer.h"
#include "engine/audio/offline/wav_writer.h"
#include "engine/audio/service/audio_content.h"
#include "engine/audio/service/sound_service.h"

namespace veldrun::platform {
class AudioDevice;
}

namespace veldrun::shell {

class DesktopAudio {
 public:
  static constexpr int kFramesPerSecond = 60;

  // Throws IOError when the audio-out file cannot be created.
  explicit DesktopAudio(const std::optional<std::filesystem::path>& audioOut);
  ~DesktopAudio();
  DesktopAudio(const DesktopAudio&) = delete;
  DesktopAudio& operator=(const DesktopAudio&) = delete;

  // False when no device opened and no file is written: everything plays silently.
  bool hasOutput() const { return mixer_ != nullptr; }
  // What the output is, for the log ("device (pulseaudio)", "file out.wav", "none: ...").
  const std::string& description() const { return description_; }

  // The sound service over this output for the given content (the silent one
  // without output). It plays through this object's mixer: destroy it first.
  std::unique_ptr<audio::SoundService> makeService(audio::AudioContent content,
                                                   audio::AudioPreferences* preferences);

  // After each display frame: renders that frame's sound into the audio-out file.
  void frameDone();

 private:
  std::unique_ptr<audio::Mixer> mixer_;
  std::unique_ptr<platform::AudioDevice> device_;
  std::unique_ptr<audio::WavWriter> file_;
  std::string description_;
};

}  // namespace veldrun::shell
