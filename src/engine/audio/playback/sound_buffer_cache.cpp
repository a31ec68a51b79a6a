#include "engine/audio/playback/sound_buffer_cache.h"

#include "common/log.h"
#include "engine/data/formats/audio/wav_file.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun::audio {

SoundBufferCache::SoundBufferCache(Loader loader, size_t maxBuffers, size_t maxBytes)
    : loader_(std::move(loader)), maxBuffers_(std::max<size_t>(maxBuffers, 1)), maxBytes_(maxBytes) {}

SharedPcm SoundBufferCache::get(std::string_view name) {
  if (const SharedPcm* cached = buffers_.find(name)) return *cached;
  if (unavailable_.contains(name)) return nullptr;
  SharedPcm buffer = loader_(name);
  if (!buffer) {
    unavailable_.insert(std::string(name));
    return nullptr;
  }
  evictFor(buffer->byteSize());
  bytes_ += buffer->byteSize();
  buffers_.insertOrAssign(std::string(name), buffer);
  return buffer;
}

void SoundBufferCache::evictFor(size_t incomingBytes) {
  while (!buffers_.empty() && (buffers_.size() >= maxBuffers_ || bytes_ + incomingBytes > maxBytes_)) {
    auto oldest = buffers_.begin();
    bytes_ -= oldest->second->byteSize();
    buffers_.erase(std::string(oldest->first));
  }
}

SoundBufferCache::Loader vfsSoundLoader(const VirtualFileSystem& vfs) {
  return [&vfs](std::string_view name) -> SharedPcm {
    std::optional<VirtualFileSystem::Found> found = vfs.findFile(name);
    if (!found) {
      log::error("Audio", "Audio file \"{}\" is not available", name);
      return nullptr;
    }
    try {
      WavFile wav(found->file);
      return pcmFromWav(wav.getData());
    } catch (const std::exception& e) {
      log::error("Audio", "Failed to decode wav file \"{}\": {}", name, e.what());
      return nullptr;
    }
  };
}

}  // namespace veldrun::audio
