/*
 * Turns bank entries into standalone WAV streams and packs sounds into a new bank. buildBagWav
 * checks an entry against the bag, then writes a header chosen by its flags, the stored bytes and,
 * for ADPCM, zero padding up to whole blocks. writeAudioBank joins the sounds' bytes into one bag
 * while recording where each begins.
 */
#include "engine/data/formats/audio/bag_sounds.h"

#include <algorithm>
#include <cstdint>

#include "common/log.h"
#include "engine/data/formats/audio/ima_adpcm.h"
#include "engine/data/formats/audio/wav_file.h"

namespace veldrun {

namespace {

constexpr uint32_t kMaxBlockAlign = 65535;  // the WAV field is 16 bits

void writeAdpcmHeader(DataStream& out, const IdxEntry& entry, int channels, uint32_t blocks) {
  const uint32_t padded = blocks * entry.chunkSize;
  // The block's sample count follows from its size and the channels.
  const auto perBlock =
      static_cast<uint32_t>(imaSamplesPerBlock(static_cast<int>(entry.chunkSize), channels));
  // The RIFF size counts what follows it: 4 bytes for WAVE, 28 for fmt, 12 for fact and 8 for the
  // data header make 52, plus the padded samples.
  out.writeString("RIFF").writeUint32(52 + padded).writeString("WAVE");
  out.writeString("fmt ").writeUint32(20).writeUint16(17).writeUint16(static_cast<uint16_t>(channels));
  out.writeUint32(entry.sampleRate)
      .writeUint32(11100 * static_cast<uint32_t>(channels) * (entry.sampleRate / 22050));
  out.writeUint16(static_cast<uint16_t>(entry.chunkSize)).writeUint16(4).writeUint16(2);
  out.writeUint16(static_cast<uint16_t>(perBlock));
  out.writeString("fact").writeUint32(4).writeUint32(perBlock * blocks);
  out.writeString("data").writeUint32(padded);
}

}  // namespace

std::optional<DataStream> buildBagWav(std::span<const uint8_t> bag, const IdxEntry& entry) {
  // Subtracting after the first test avoids overflow: in a bag of 100 bytes, offset 90 leaves 10,
  // so a length of 20 is refused.
  if (entry.offset > bag.size() || entry.length > bag.size() - entry.offset) {
    log::warn("AudioBagFile",
              "AudioBagFile: Entry \"{}\" ({} bytes at offset {}) lies outside the bag; skipped.",
              entry.filename, entry.length, entry.offset);
    return std::nullopt;
  }
  const int channels = entry.channels();
  // PCM wins when both format flags are set.
  const bool pcm = entry.flags & kIdxPcm;
  const bool adpcm = !pcm && (entry.flags & kIdxImaAdpcm);
  if (adpcm && (entry.chunkSize == 0 || entry.chunkSize > kMaxBlockAlign ||
                imaSamplesPerBlock(static_cast<int>(entry.chunkSize), channels) == 0)) {
    log::warn("AudioBagFile", "AudioBagFile: Entry \"{}\" has an unusable ADPCM chunk size {}; skipped.",
              entry.filename, entry.chunkSize);
    return std::nullopt;
  }
  DataStream out;
  uint32_t padded = entry.length;
  if (pcm) {
    writePcmWavHeader(out, channels, entry.sampleRate, entry.length);
  } else if (adpcm) {
    // Rounds up to whole blocks, with at least 2: 1000 bytes in chunks of 512 give 2 blocks or
    // 1024 bytes, so 24 zeros follow the samples.
    const uint64_t blocks =
        std::max<uint64_t>(2, (uint64_t{entry.length} + entry.chunkSize - 1) / entry.chunkSize);
    // Keeps the RIFF size, 52 plus the padded data, within 32 bits.
    if (blocks * entry.chunkSize > UINT32_MAX - 52) {
      log::warn("AudioBagFile", "AudioBagFile: Entry \"{}\" is too large for a WAV file; skipped.",
                entry.filename);
      return std::nullopt;
    }
    padded = static_cast<uint32_t>(blocks * entry.chunkSize);
    writeAdpcmHeader(out, entry, channels, static_cast<uint32_t>(blocks));
  } else {
    log::warn("AudioBagFile",
              "AudioBagFile: Unknown flags {} for WAV header generation for entry referencing offset {}.",
              entry.flags, entry.offset);
  }
  out.writeUint8Array(bag.subspan(entry.offset, entry.length));
  for (uint32_t i = entry.length; i < padded; ++i) out.writeUint8(0);
  // Trims the store to the bytes written; the cursor, left at the end by the writes, then returns
  // to the start.
  out.setDynamicSize(false);
  out.seek(0);
  return out;
}

AudioBankFiles writeAudioBank(const std::vector<BankSound>& sounds) {
  std::vector<IdxEntry> entries;
  DataStream bag;
  for (const BankSound& sound : sounds) {
    // The offset is the bag's length before this sound is appended: sounds of 100 and 50 bytes get
    // offsets 0 and 100.
    entries.push_back({sound.name, static_cast<uint32_t>(bag.byteLength()),
                       static_cast<uint32_t>(sound.data.size()), sound.sampleRate, sound.flags,
                       sound.chunkSize});
    bag.writeUint8Array(sound.data);
  }
  return {writeIdxFile(entries), bag.toBytes()};
}

}  // namespace veldrun
