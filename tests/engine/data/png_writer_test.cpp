/*
 * Encodes a small RGBA image, decodes it again with stb_image and compares all bytes, so that the
 * encoder is judged by an independent decoder.
 */
#include "engine/data/formats/png_writer.h"

#include <gtest/gtest.h>

#include "common/error.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace veldrun {
namespace {

TEST(PngWriter, EncodesPixelsThatDecodeBackExactly) {
  // Six pixels of 4 bytes. The third has alpha 0 but a blue value of 255, which must survive.
  std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 1, 2, 3, 4};
  std::vector<uint8_t> png = encodePng(rgba, 3, 2, 4);
  int w = 0, h = 0, channels = 0;
  unsigned char* decoded =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
  // The buffer was allocated by stb_image and has to be released by it.
  stbi_image_free(decoded);
  EXPECT_THROW(encodePng(rgba, 0, 2, 4), Error);
  // 4 x 2 pixels need 32 bytes and only 24 are given.
  EXPECT_THROW(encodePng(rgba, 4, 2, 4), Error);  // fewer pixels than the size says
}

}  // namespace
}  // namespace veldrun
