// WAV files, PCM and IMA ADPCM (decoded to PCM as for playing).
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"
#include "fuzz/fuzz_target.h"

namespace veldrun::fuzz {
namespace {

void read(std::span<const uint8_t> bytes) {
  WavFile wav(VirtualFile::fromBytes(Bytes(bytes.begin(), bytes.end()), "fuzz.wav"));
  wav.getData();
}

// A WAV of IMA ADPCM blocks, written as the game's sounds are.
Bytes adpcmWav(int channels) {
  std::vector<int16_t> samples;
  // The samples stay between -10000 and 9999, well inside int16_t. A 512-byte mono IMA block holds
  // (512 - 4) * 2 + 1 = 1017 samples, so 1200 per channel spill into a second block.
  for (int i = 0; i < 1200 * channels; ++i)
    samples.push_back(static_cast<int16_t>((i * 977) % 20000 - 10000));
  const int blockAlign = 512 * channels;
  const Bytes coded = encodeImaAdpcm(samples, channels, blockAlign);
  DataStream out;
  // The RIFF size counts what follows it: 4 for WAVE, 8 + 20 for the fmt chunk and 8 for the data
  // header make 40, plus the coded bytes.
  out.writeString("RIFF", "ASCII")
      .writeUint32(static_cast<uint32_t>(40 + coded.size()))
      .writeString("WAVE", "ASCII");
  out.writeString("fmt ", "ASCII")
      .writeUint32(20)
      .writeUint16(0x11)
      .writeUint16(static_cast<uint16_t>(channels));
  // At four bits a sample, 22050 samples take 11025 bytes a second per channel.
  out.writeUint32(22050).writeUint32(11025 * static_cast<uint32_t>(channels));
  out.writeUint16(static_cast<uint16_t>(blockAlign)).writeUint16(4).writeUint16(2);
  out.writeUint16(static_cast<uint16_t>(imaSamplesPerBlock(blockAlign, channels)));
  out.writeString("data", "ASCII").writeUint32(static_cast<uint32_t>(coded.size())).writeUint8Array(coded);
  return out.toBytes();
}

std::vector<Bytes> seeds() {
  // Read as stereo, the six samples make three frames.
  const std::vector<int16_t> pcm = {0, 1000, -1000, 32767, -32768, 5};
  return {buildPcmWav(pcm, 1, 22050), buildPcmWav(pcm, 2, 44100), adpcmWav(1), adpcmWav(2)};
}

}  // namespace
VELDRUN_FUZZ_TARGET(wav, read, seeds, ".wav")
}  // namespace veldrun::fuzz
