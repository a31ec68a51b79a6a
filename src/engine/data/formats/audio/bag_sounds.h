// The sounds of an audio bank as complete WAV files: a RIFF header made from
// the index entry, then the entry's sample bytes from the bag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/data/data_stream.h"
#include "engine/data/formats/audio/idx_file.h"

namespace veldrun {

// The WAV of one entry; nothing (with a warning) for an entry whose range
// leaves the bag or an ADPCM entry whose block size is unusable.
std::optional<DataStream> buildBagWav(std::span<const uint8_t> bag, const IdxEntry& entry);

// A sound to put in a bank: its name (without ".wav") and its stored bytes,
// already coded as the flags say (16-bit PCM, or IMA ADPCM blocks of chunkSize).
struct BankSound {
  std::string name;
  uint32_t sampleRate = 22050;
  uint32_t flags = kIdxPcm;
  uint32_t chunkSize = 0;
  std::vector<uint8_t> data;
};

struct AudioBankFiles {
  std::vector<uint8_t> idx;
  std::vector<uint8_t> bag;
};

// The .idx and .bag of a bank holding `sounds` in order.
AudioBankFiles writeAudioBank(const std::vector<BankSound>& sounds);

}  // namespace veldrun
