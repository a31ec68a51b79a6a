// SoundBufferCache: decoded sounds by WAV name, each decoded once and kept
// while the cache has room (at most a number of buffers and of bytes; the
// oldest entry goes first). Buffers are shared, so one evicted while it plays
// stays alive until its voices end.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/ordered_map.h"
#include "engine/audio/pcm_buffer.h"

namespace veldrun {
class VirtualFileSystem;
}

namespace veldrun::audio {

class SoundBufferCache {
 public:
  static constexpr size_t kDefaultMaxBuffers = 100;
  static constexpr size_t kDefaultMaxBytes = size_t{64} << 20;

  // The decoded sound of a name, or null when it is absent (the loader warns).
  using Loader = std::function<SharedPcm(std::string_view name)>;

  explicit SoundBufferCache(Loader loader, size_t maxBuffers = kDefaultMaxBuffers,
                            size_t maxBytes = kDefaultMaxBytes);

  // Null for a sound that is missing or cannot be decoded (told once per name).
  SharedPcm get(std::string_view name);
  size_t size() const { return buffers_.size(); }
  size_t bytes() const { return bytes_; }
  bool holds(std::string_view name) const { return buffers_.contains(name); }

 private:
  void evictFor(size_t incomingBytes);

  Loader loader_;
  size_t maxBuffers_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  CaseInsensitiveMap<SharedPcm> buffers_;  // in decoding order
  CaseInsensitiveSet unavailable_;
};

// Reads sounds from the virtual file system (audio banks and loose files):
// "Audio file NAME ..." when missing, "Failed to decode wav file" when broken.
SoundBufferCache::Loader vfsSoundLoader(const VirtualFileSystem& vfs);

}  // namespace veldrun::audio
