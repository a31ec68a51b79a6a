// The demo's sound files: the audio bank (audio.bag and audio.idx, packed in
// audio.mix), sound.ini, eva.ini and theme.ini, and the music tracks of
// theme.mix, all synthesised from the sound catalog.
#pragma once

#include <cstdint>
#include <vector>

#include "demo/archives/content_file.h"
#include "demo/sounds/synth.h"

namespace veldrun::demo {

// The ADPCM block size of the bank's voices (the game's: 1017 samples a block).
inline constexpr uint32_t kAdpcmBlockBytes = 512;

ContentFiles soundFiles();

}  // namespace veldrun::demo
