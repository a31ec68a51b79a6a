/*
 * Hashes the whole byte span in one call and prints the checksum unpadded, so the text varies in
 * length: 0x00ab12cd becomes "ab12cd".
 */
#include "engine/data/map_digest.h"

#include <fmt/format.h>

#include "engine/data/crc32.h"

namespace veldrun {

std::string computeMapDigest(std::span<const uint8_t> fileBytes) {
  return fmt::format("{:x}", Crc32::calculateCrc(fileBytes));
}

}  // namespace veldrun
