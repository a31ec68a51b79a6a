#include "engine/audio/specs/sound_preflight.h"

#include "common/log.h"
#include "engine/data/vfs/virtual_file_system.h"

namespace veldrun::audio {

std::vector<std::string> checkSoundFiles(const SoundSpecs& specs, const VirtualFileSystem& files) {
  CaseInsensitiveSet seen;
  std::vector<std::string> missing;
  for (const auto& [name, spec] : specs.all()) {
    for (const std::string& sound : spec.sounds) {
      if (seen.insert(sound) && !files.fileExists(sound)) missing.push_back(sound);
    }
  }
  if (!missing.empty())
    log::warn("SoundPreflight", "{} referenced WAV file(s) are unavailable", missing.size());
  return missing;
}

}  // namespace veldrun::audio
