/*
 * Wraps the LZO1X calls of liblzo2 for whole blocks in memory and turns their error codes into
 * MapFileError. Both directions first make sure the library is initialised.
 */
#include "engine/data/formats/map/lzo_block.h"

#include <lzo/lzo1x.h>

#include <string>

#include "engine/data/formats/map/map_errors.h"

namespace veldrun::lzo {

namespace {

[[noreturn]] void fail(int code) {
  throw MapFileError("MiniLzo decode failed with code " + std::to_string(code));
}

void ensureInitialised() {
  // A function-local static, so lzo_init runs once even with several threads; a failure is
  // remembered and makes every later call throw.
  static const bool initialised = lzo_init() == LZO_E_OK;
  if (!initialised) throw MapFileError("The LZO library could not be initialised");
}

}  // namespace

void decodeBlock(std::span<const uint8_t> input, std::span<uint8_t> output) {
  ensureInitialised();
  // Holds the room in output on entry, which the decompressor checks against, and the number of
  // bytes written on return.
  lzo_uint written = output.size();
  int code = lzo1x_decompress_safe(input.data(), input.size(), output.data(), &written, nullptr);
  if (code != LZO_E_OK) fail(code);
}

std::vector<uint8_t> encodeBlock(std::span<const uint8_t> input) {
  ensureInitialised();
  // The documented worst case of LZO1X expansion.
  std::vector<uint8_t> out(input.size() + input.size() / 16 + 64 + 3);
  std::vector<uint8_t> workMemory(LZO1X_1_MEM_COMPRESS);
  // Only an output here: the compressor does not check the room it has, so the buffer must already
  // be large enough for the worst case.
  lzo_uint written = out.size();
  int code = lzo1x_1_compress(input.data(), input.size(), out.data(), &written, workMemory.data());
  if (code != LZO_E_OK) throw MapFileError("LZO compression failed with code " + std::to_string(code));
  out.resize(written);
  return out;
}

}  // namespace veldrun::lzo
