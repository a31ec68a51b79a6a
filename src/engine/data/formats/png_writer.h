// PNG encoding of 8-bit RGB or RGBA pixels (for `convert` and for looking at
// decoded art).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace veldrun {

// `channels` is 3 (RGB) or 4 (RGBA); rows are tightly packed, top row first.
// Throws Error for bad dimensions.
std::vector<uint8_t> encodePng(std::span<const uint8_t> pixels, int width, int height, int channels);
// Writes the PNG to `path`; throws IOError when the file cannot be written.
void writePng(const std::filesystem::path& path, std::span<const uint8_t> pixels, int width, int height,
              int channels);

}  // namespace veldrun
