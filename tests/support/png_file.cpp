/*
 * Decodes PNG files into RGBA pictures through stb_image, whose implementation is compiled here as
 * static functions so its symbols stay out of other units.
 */
#include "support/png_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace veldrun::testing {

PngPicture::Pixel PngPicture::at(int x, int y) const {
  // x and y must lie inside the picture. With width 10, pixel (2, 1) starts at byte (10 + 2) * 4 =
  // 48.
  const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

std::optional<PngPicture> readPng(const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file stores, so the buffer holds width * height *
  // 4 bytes; `channels` receives the file's own count.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  PngPicture picture{width, height,
                     std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return picture;
}

}  // namespace veldrun::testing
