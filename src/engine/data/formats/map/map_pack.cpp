/*
 * Converts between the Base64 text of a packed section and its raw bytes. Decoding joins the
 * section's values, then walks the blocks, checking both header sizes before the LZO or LCW codec
 * sees the data. Encoding cuts the bytes into chunks, compresses each with the same choice of
 * codec and writes the text back as numbered lines.
 */
#include "engine/data/formats/map/map_pack.h"

#include <algorithm>

#include "engine/data/base64.h"
#include "engine/data/binary_string.h"
#include "engine/data/formats/map/lcw_codec.h"
#include "engine/data/formats/map/lzo_block.h"
#include "engine/data/formats/map/map_errors.h"

namespace veldrun {

namespace {

// The line length of the game's own packed sections.
constexpr size_t kLineLength = 70;
constexpr size_t kBlockHeaderSize = 4;

// The LZO error codes for reading or writing past a block's bounds.
constexpr int kInputOverrun = -4;
constexpr int kOutputOverrun = -5;

// Little-endian: bytes 0x34 0x12 give 0x1234. The casts to uint8_t stop a signed char such as 0x90
// from spreading its sign over the high byte. The caller ensures that two bytes remain.
uint16_t readUint16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

[[noreturn]] void failOverrun(PackCodec codec, int lzoCode, const char* side) {
  if (codec == PackCodec::Lzo)
    throw MapFileError("MiniLzo decode failed with code " + std::to_string(lzoCode));
  throw MapFileError(std::string("LCW decode failed: ") + side + " overrun");
}

}  // namespace

std::vector<uint8_t> decodePack(const IniSection& section, PackCodec codec, size_t outputSize) {
  // The lines are joined before decoding because 70 is not a multiple of 4, so a Base64 group can
  // straddle two of them.
  std::optional<std::string> packed = base64::decode(section.getConcatenatedValues());
  if (!packed) throw MapFileError("[" + section.name() + "] is not valid Base64");
  std::vector<uint8_t> output(outputSize);
  size_t in = 0;
  size_t out = 0;
  // The subtraction cannot wrap, since the input check below keeps the position within the data.
  // One to three leftover bytes are ignored.
  while (out < outputSize && packed->size() - in >= kBlockHeaderSize) {
    size_t compressedSize = readUint16(*packed, in);
    size_t uncompressedSize = readUint16(*packed, in + 2);
    if (compressedSize == 0 || uncompressedSize == 0) break;
    in += kBlockHeaderSize;
    if (compressedSize > packed->size() - in) failOverrun(codec, kInputOverrun, "input");
    if (uncompressedSize > outputSize - out) failOverrun(codec, kOutputOverrun, "output");
    std::span<const uint8_t> block(reinterpret_cast<const uint8_t*>(packed->data()) + in, compressedSize);
    std::span<uint8_t> target(output.data() + out, uncompressedSize);
    if (codec == PackCodec::Lzo) {
      lzo::decodeBlock(block, target);
    } else {
      lcw::decodeBlock(block, target);
    }
    in += compressedSize;
    out += uncompressedSize;
  }
  return output;
}

// The block size must be from 1 to 65535: zero would never advance the loop, and the header holds
// 16 bits. For example, 20000 bytes in blocks of 8192 become chunks of 8192, 8192 and 3616.
void encodePack(IniSection& section, std::span<const uint8_t> bytes, PackCodec codec, size_t blockSize) {
  std::string packed;
  for (size_t start = 0; start < bytes.size(); start += blockSize) {
    std::span<const uint8_t> chunk = bytes.subspan(start, std::min(blockSize, bytes.size() - start));
    std::vector<uint8_t> block = codec == PackCodec::Lzo ? lzo::encodeBlock(chunk) : lcw::encodeBlock(chunk);
    if (block.size() > 0xFFFF) throw MapFileError("Packed block too large");
    packed += static_cast<char>(block.size() & 0xFF);
    packed += static_cast<char>(block.size() >> 8);
    packed += static_cast<char>(chunk.size() & 0xFF);
    packed += static_cast<char>(chunk.size() >> 8);
    packed += bytesToBinaryString(block);
  }
  std::string text = base64::encode(packed);
  // Starting afresh drops old lines that a shorter pack would leave behind to be joined in on
  // decoding. It happens after compression, so an oversized block leaves the section untouched.
  section = IniSection(section.name());
  for (size_t line = 0; line * kLineLength < text.size(); ++line) {
    section.set(std::to_string(line + 1), text.substr(line * kLineLength, kLineLength));
  }
}

}  // namespace veldrun
