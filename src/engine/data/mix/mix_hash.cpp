#include "engine/data/mix/mix_hash.h"

#include <array>
#include <string>

#include "common/text.h"
#include "engine/data/crc32.h"

namespace veldrun {

namespace {

void fillPadded(std::string_view name, char* out) {
  size_t length = name.size();
  for (size_t i = 0; i < length; ++i) out[i] = text::asciiUpper(name[i]);
  size_t rest = length % 4;
  if (rest == 0) return;
  out[length] = static_cast<char>(rest);
  char repeated = out[length - rest];
  for (size_t i = 1; i < 4 - rest; ++i) out[length + i] = repeated;
}

size_t paddedLength(size_t length) {
  return (length + 3) / 4 * 4;
}

}  // namespace

uint32_t hashFilename(std::string_view name) {
  size_t padded = paddedLength(name.size());
  // Lookups probe dozens of archives per name: keep short names off the heap.
  std::array<char, 128> local;
  std::string heap;
  char* bytes = local.data();
  if (padded > local.size()) {
    heap.resize(padded);
    bytes = heap.data();
  }
  fillPadded(name, bytes);
  return Crc32::calculateCrc(std::string_view(bytes, padded));
}

}  // namespace veldrun
