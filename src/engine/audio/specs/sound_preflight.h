// Before any sound plays: which WAV files the sound specs name that the
// mounted files do not hold, so one warning tells a modder at start-up.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/specs/sound_specs.h"

namespace veldrun {
class VirtualFileSystem;
}

namespace veldrun::audio {

// Each missing name once, in spec order; logs
// "[SoundPreflight] N referenced WAV file(s) are unavailable" when there are any.
std::vector<std::string> checkSoundFiles(const SoundSpecs& specs, const VirtualFileSystem& files);

}  // namespace veldrun::audio
