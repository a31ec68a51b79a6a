#include "engine/data/mix/mix_hash.h"

#include <array>
#include <bit>
#include <cstring>

#include "engine/data/data_stream.h"

namespace veldrun {

namespace {

// The standard CRC-32 (reflected 0xEDB88320), four bytes per step. Names are
// hashed here rather than through Crc32 because the padded name is always a
// whole number of 4-byte groups, and lookups hash a name per archive probed.
using Tables = std::array<std::array<uint32_t, 256>, 4>;

constexpr Tables makeTables() {
  Tables tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (size_t t = 1; t < 4; ++t) {
      uint32_t previous = tables[t - 1][i];
      tables[t][i] = tables[0][previous & 0xFF] ^ (previous >> 8);
    }
  }
  return tables;
}

constexpr Tables kTables = makeTables();

uint32_t stepGroup(uint32_t crc, uint32_t group) {
  crc ^= group;
  return kTables[3][crc & 0xFF] ^ kTables[2][(crc >> 8) & 0xFF] ^ kTables[1][(crc >> 16) & 0xFF] ^
         kTables[0][crc >> 24];
}

// Four name bytes as the CRC consumes them (first byte lowest), upper-cased
// all at once: a byte from 'a' to 'z' loses 0x20, any other stays.
uint32_t upperGroup(const char* bytes) {
  uint32_t x;
  std::memcpy(&x, bytes, 4);
  if constexpr (std::endian::native == std::endian::big) x = byteSwapped(x);
  uint32_t low = x & 0x7F7F7F7Fu;
  uint32_t atLeastA = low + 0x1F1F1F1Fu;  // bit 7 set from 'a' (0x61) up
  uint32_t aboveZ = low + 0x05050505u;    // bit 7 set from '{' (0x7B) up
  uint32_t isLower = atLeastA & ~aboveZ & ~x & 0x80808080u;
  return x - (isLower >> 2);
}

}  // namespace

uint32_t hashFilename(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  size_t length = name.size();
  size_t whole = length - length % 4;
  for (size_t i = 0; i < whole; i += 4) crc = stepGroup(crc, upperGroup(name.data() + i));
  if (size_t rest = length % 4) {
    // The last group: its characters, one of code L mod 4, then copies of the
    // group's first character (upper-cased with the rest; the code is below 'a').
    char group[4];
    for (size_t k = 0; k < rest; ++k) group[k] = name[whole + k];
    group[rest] = static_cast<char>(rest);
    for (size_t k = rest + 1; k < 4; ++k) group[k] = group[0];
    crc = stepGroup(crc, upperGroup(group));
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace veldrun
