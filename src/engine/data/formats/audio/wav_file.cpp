/*
 * Finds the format and data chunks of a RIFF file, turns 4-bit IMA ADPCM into a 16-bit PCM WAV,
 * and writes such WAVs. WavFile::getData ties this together: it parses raw_, hands other bit
 * depths through, and otherwise keeps the rebuilt WAV in decoded_ and empties raw_. From then on a
 * non-empty decoded_ marks the sound as decoded, until setData starts over with new bytes.
 */
#include "engine/data/formats/audio/wav_file.h"

#include "engine/data/formats/binary/little_endian.h"

#include <algorithm>
#include <string_view>

#include "engine/data/data_stream.h"
#include "engine/data/formats/audio/ima_adpcm.h"

namespace veldrun {

namespace {

constexpr int kFormatPcm = 1;
constexpr int kFormatImaAdpcm = 17;

std::string_view tagAt(std::span<const uint8_t> bytes, size_t at) {
  return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

}  // namespace

WavChunks WavChunks::parse(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || tagAt(bytes, 0) != "RIFF" || tagAt(bytes, 8) != "WAVE") {
    throw WavError("Not a RIFF WAVE file");
  }
  WavChunks chunks;
  bool haveFormat = false, haveData = false;
  // `at` never exceeds the size when this is tested, or the unsigned subtraction would wrap; the
  // break below keeps it so.
  for (size_t at = 12; bytes.size() - at >= 8;) {
    const std::string_view tag = tagAt(bytes, at);
    // A chunk that claims more than is left is cut at the end of the file, so a truncated data
    // chunk still yields its samples.
    const size_t size = std::min<size_t>(le::u32(bytes, at + 4), bytes.size() - at - 8);
    std::span<const uint8_t> body = bytes.subspan(at + 8, size);
    if (tag == "fmt " && size >= 16) {
      chunks.format = {le::u16(body, 0), le::u16(body, 2),  le::u32(body, 4),
                       le::u32(body, 8), le::u16(body, 12), le::u16(body, 14)};
      haveFormat = true;
    } else if (tag == "fact" && size >= 4) {
      chunks.factSamples = le::u32(body, 0);
    } else if (tag == "data") {
      chunks.data = body;
      haveData = true;
    }
    // Chunk bodies are padded to an even length: size 5 advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
    if (at > bytes.size()) break;
  }
  if (!haveFormat || !haveData) throw WavError("WAV file without fmt or data chunk");
  return chunks;
}

void writePcmWavHeader(DataStream& out, int channels, uint32_t sampleRate, uint32_t dataBytes) {
  const auto blockAlign = static_cast<uint16_t>(channels * 2);
  // The RIFF size leaves out its own 8 bytes, hence 44 - 8 = 36 on top of the data.
  out.writeString("RIFF").writeUint32(dataBytes + 36).writeString("WAVE");
  out.writeString("fmt ")
      .writeUint32(16)
      .writeUint16(kFormatPcm)
      .writeUint16(static_cast<uint16_t>(channels));
  out.writeUint32(sampleRate).writeUint32(sampleRate * blockAlign).writeUint16(blockAlign).writeUint16(16);
  out.writeString("data").writeUint32(dataBytes);
}

std::vector<uint8_t> buildPcmWav(std::span<const int16_t> samples, int channels, uint32_t sampleRate) {
  DataStream out;
  writePcmWavHeader(out, channels, sampleRate, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t sample : samples) out.writeInt16(sample);
  return out.toBytes();
}

WavFile::WavFile(const VirtualFile& file) : raw_(file.getBytes().begin(), file.getBytes().end()) {}

void WavFile::setData(std::vector<uint8_t> bytes) {
  raw_ = std::move(bytes);
  // Otherwise getData would go on returning the previous sound.
  decoded_.clear();
}

bool WavFile::isRawImaAdpcm() const {
  try {
    return !raw_.empty() && WavChunks::parse(raw_).format.bitsPerSample == 4;
  } catch (const WavError&) {
    return false;
  }
}

std::span<const uint8_t> WavFile::getData() {
  if (isDecoded()) return decoded_;
  if (raw_.empty()) throw WavError("WavFile: No data loaded to decode.");
  const WavChunks chunks = WavChunks::parse(raw_);
  if (chunks.format.bitsPerSample != 4) return raw_;
  if (chunks.format.formatTag != kFormatImaAdpcm || chunks.format.channels < 1 ||
      chunks.format.channels > 2) {
    throw WavError("Unsupported 4-bit WAV format " + std::to_string(chunks.format.formatTag));
  }
  std::vector<int16_t> samples =
      decodeImaAdpcm(chunks.data, chunks.format.channels, chunks.format.blockAlign);
  if (chunks.factSamples) {
    // The fact count is per channel, so 100 in stereo keeps at most 200 values and drops the
    // padding of the last block.
    samples.resize(std::min<size_t>(samples.size(), size_t{*chunks.factSamples} * chunks.format.channels));
  }
  decoded_ = buildPcmWav(samples, chunks.format.channels, chunks.format.sampleRate);
  // chunks.data views raw_, so the bytes can go only after decoding. Spans taken earlier from
  // getRawData end here too.
  raw_.clear();
  raw_.shrink_to_fit();
  return decoded_;
}

}  // namespace veldrun
