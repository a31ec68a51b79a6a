/*
 * Opens SDL's default output for stereo floats and lets the caller's render function fill it.
 * SDL's audio thread enters through the static callback, which finds the render function through
 * the user pointer.
 */
#include "platform/audio_device.h"

#include <SDL.h>

#include <stdexcept>

namespace veldrun::platform {

struct AudioDevice::Handles {
  SDL_AudioDeviceID device = 0;
  Render render;

  static void callback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<Handles*>(user);
    // SDL counts bytes: 512 stereo frames arrive as 4096 bytes and become 1024 floats.
    self->render(std::span(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float)));
  }
};

AudioDevice::AudioDevice(int sampleRate, Render render)
    : handles_(std::make_unique<Handles>()), sampleRate_(sampleRate) {
  handles_->render = std::move(render);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    throw std::runtime_error(std::string("Could not start the audio system: ") + SDL_GetError());
  }
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 512;
  wanted.callback = &Handles::callback;
  // The heap-allocated Handles keeps its address for as long as the device can call back.
  wanted.userdata = handles_.get();
  // SDL converts to whatever the device takes, so the mixer always sees this format.
  SDL_AudioSpec obtained{};
  handles_->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (handles_->device == 0) {
    std::string message = std::string("Could not open an audio device: ") + SDL_GetError();
    // A throwing constructor never reaches the destructor, so the subsystem is released here,
    // after SDL's message is copied.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw std::runtime_error(message);
  }
  if (const char* name = SDL_GetCurrentAudioDriver()) driver_ = name;
  SDL_PauseAudioDevice(handles_->device, 0);
}

AudioDevice::~AudioDevice() {
  // Closing the device ends the callbacks before the render function is destroyed with handles_.
  SDL_CloseAudioDevice(handles_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace veldrun::platform
