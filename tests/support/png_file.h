// Reading back the PNG pictures the program writes (screenshots, conversions).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace veldrun::testing {

struct PngPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // top row first

  struct Pixel {
    int r, g, b, a;
  };
  Pixel at(int x, int y) const;
};

// nullopt when the file is missing or not a PNG.
std::optional<PngPicture> readPng(const std::filesystem::path& file);

}  // namespace veldrun::testing
