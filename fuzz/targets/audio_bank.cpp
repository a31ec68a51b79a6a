// Audio banks: an IDX index with its BAG of sounds, every sound built and decoded.
#include "engine/data/formats/audio/audio_bag_file.h"
#include "engine/data/formats/audio/bag_sounds.h"
#include "engine/data/formats/audio/idx_file.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

// The input is the index's length (2 bytes, little-endian), the index, then the bag.
void read(std::span<const uint8_t> bytes) {
  // Shorter inputs cannot hold the length field.
  if (bytes.size() < 2) return;
  // The stated length is cut to the bytes that follow it. A 12-byte input starting with FF FF
  // claims 65535, gets an index of 10 bytes and leaves the bag empty.
  const size_t idxLength = std::min<size_t>(bytes[0] | size_t{bytes[1]} << 8, bytes.size() - 2);
  const Bytes idx(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(idxLength));
  const Bytes bag(bytes.begin() + 2 + static_cast<std::ptrdiff_t>(idxLength), bytes.end());
  const std::shared_ptr<const Archive> bank =
      makeAudioBagArchive(VirtualFile::fromBytes(bag, "fuzz.bag"), VirtualFile::fromBytes(idx, "fuzz.idx"));
  // An archive that gives no list of names is treated as an empty one.
  for (const std::string& name : bank->listFiles().value_or(std::vector<std::string>{})) {
    WavFile wav(bank->openFile(name));
    // Called for the decoding it sets off; the samples are not used.
    wav.getData();
  }
}

std::vector<Bytes> seeds() {
  std::vector<int16_t> samples;
  // A sawtooth between -8000 and 7999: sample 48 is 7888, and sample 49 wraps to -7781.
  for (int i = 0; i < 2048; ++i) samples.push_back(static_cast<int16_t>((i * 331) % 16000 - 8000));
  std::vector<BankSound> sounds;
  // Raw samples: the first 64, which make 128 bytes.
  sounds.push_back({"pcm", 22050, kIdxPcm, 0,
                    Bytes(reinterpret_cast<const uint8_t*>(samples.data()),
                          reinterpret_cast<const uint8_t*>(samples.data() + 64))});
  // The number in the entry and the one given to the encoder must agree (512 here, 1024 for the
  // stereo sound), so that the index describes the data it points to.
  sounds.push_back({"adpcm", 22050, kIdxImaAdpcm, 512, encodeImaAdpcm(samples, 1, 512)});
  sounds.push_back({"stereo", 44100, kIdxImaAdpcm | kIdxStereo, 1024, encodeImaAdpcm(samples, 2, 1024)});
  const AudioBankFiles bank = writeAudioBank(sounds);
  // Writes the length low byte first, as read takes it apart: 300 would become 44, 1. The index
  // must stay below 65536 bytes to fit.
  Bytes joined = {static_cast<uint8_t>(bank.idx.size()), static_cast<uint8_t>(bank.idx.size() >> 8)};
  joined.insert(joined.end(), bank.idx.begin(), bank.idx.end());
  joined.insert(joined.end(), bank.bag.begin(), bank.bag.end());
  return {joined};
}

}  // namespace
VELDRUN_FUZZ_TARGET(audio_bank, read, seeds)
}  // namespace veldrun::fuzz
