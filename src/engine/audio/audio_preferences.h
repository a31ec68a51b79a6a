// Where the audio settings live between runs: a small key-value store the
// application backs with its preferences file (tests use a map). Audio reads
// and writes only its own keys through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrun::audio {

inline constexpr std::string_view kMixerPreferenceKey = "_r_mixer_v3";
inline constexpr std::string_view kMusicOptionsPreferenceKey = "_r_opts_music";

class AudioPreferences {
 public:
  virtual ~AudioPreferences() = default;
  virtual std::optional<std::string> read(std::string_view key) const = 0;
  virtual void write(std::string_view key, std::string value) = 0;
};

}  // namespace veldrun::audio
