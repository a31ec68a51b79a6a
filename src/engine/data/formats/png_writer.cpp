/*
 * Compresses RGB or RGBA pixels to PNG in memory through stb_image_write, and optionally saves the
 * result. The encoder hands its output to a callback that appends to a vector; the file writer
 * goes through the same in-memory path.
 */
#include "engine/data/formats/png_writer.h"

#include <fstream>

#include "common/error.h"
#include "engine/data/io_errors.h"

// These macros must precede the include: they turn off the library's asserts and compile its
// functions as static, private to this translation unit.
#define STBIW_ASSERT(x) ((void)0)
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace veldrun {

namespace {

// `context` is the output vector passed to stb. Appending keeps the result right however many
// pieces the data arrives in.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> encodePng(std::span<const uint8_t> pixels, int width, int height, int channels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
    throw Error("Cannot encode a PNG of " + std::to_string(width) + "x" + std::to_string(height) + "x" +
                std::to_string(channels));
  }
  // Widened before multiplying so that large dimensions do not overflow int. stb gets only a
  // pointer, so this check keeps it from reading past the buffer.
  size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels);
  if (pixels.size() < expected) throw Error("PNG pixel buffer is shorter than its dimensions");
  std::vector<uint8_t> out;
  if (!stbi_write_png_to_func(appendBytes, &out, width, height, channels, pixels.data(), width * channels)) {
    throw Error("PNG encoding failed");
  }
  return out;
}

void writePng(const std::filesystem::path& path, std::span<const uint8_t> pixels, int width, int height,
              int channels) {
  // Encoding comes before the file is opened, so a rejected image throws without truncating an
  // existing file.
  std::vector<uint8_t> png = encodePng(pixels, width, height, channels);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
    throw IOError("Could not write " + path.string());
  }
}

}  // namespace veldrun
