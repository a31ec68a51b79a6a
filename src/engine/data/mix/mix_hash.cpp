#include "engine/data/mix/mix_hash.h"

#include <array>

#include "common/text.h"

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

uint32_t stepGroup(uint32_t crc, const char* group) {
  crc ^= uint32_t{static_cast<uint8_t>(group[0])} | uint32_t{static_cast<uint8_t>(group[1])} << 8 |
         uint32_t{static_cast<uint8_t>(group[2])} << 16 | uint32_t{static_cast<uint8_t>(group[3])} << 24;
  return kTables[3][crc & 0xFF] ^ kTables[2][(crc >> 8) & 0xFF] ^ kTables[1][(crc >> 16) & 0xFF] ^
         kTables[0][crc >> 24];
}

}  // namespace

uint32_t hashFilename(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  size_t length = name.size();
  size_t whole = length - length % 4;
  char group[4];
  for (size_t i = 0; i < whole; i += 4) {
    for (size_t k = 0; k < 4; ++k) group[k] = text::asciiUpper(name[i + k]);
    crc = stepGroup(crc, group);
  }
  if (size_t rest = length % 4) {
    // The last group: its characters, one of code L mod 4, then copies of the
    // group's first character.
    for (size_t k = 0; k < rest; ++k) group[k] = text::asciiUpper(name[whole + k]);
    group[rest] = static_cast<char>(rest);
    for (size_t k = rest + 1; k < 4; ++k) group[k] = group[0];
    crc = stepGroup(crc, group);
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace veldrun
