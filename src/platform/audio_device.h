// The audio output device (SDL2): stereo float frames at a fixed rate, pulled
// by SDL's audio thread through a render function. No SDL type appears here.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace veldrun::platform {

class AudioDevice {
 public:
  // Called on the audio thread: fill the interleaved stereo frames.
  using Render = std::function<void(std::span<float> stereo)>;

  // Opens the default output and starts it. Throws std::runtime_error with
  // SDL's message when the audio system or the device does not open.
  AudioDevice(int sampleRate, Render render);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  int sampleRate() const { return sampleRate_; }
  // The name of the audio driver SDL chose.
  const std::string& driver() const { return driver_; }

 private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  int sampleRate_;
  std::string driver_;
};

}  // namespace veldrun::platform
