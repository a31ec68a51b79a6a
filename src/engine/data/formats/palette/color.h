// Color: one 8-bit RGB colour, as palettes, player colours and radar colours use it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace veldrun {

struct Color {
  int r = 0;
  int g = 0;
  int b = 0;

  static Color fromRgb(int r, int g, int b) { return Color{r, g, b}; }
  // h, s and v on a 0..255 scale (the rules' [Colors] entries); channels are
  // floored, and values outside the scale are clamped to 0..255.
  static Color fromHsv(double h, double s, double v);

  Color clone() const { return *this; }
  // r·65536 + g·256 + b.
  uint32_t asHex() const;
  // "#" and six lower-case hexadecimal digits.
  std::string asHexString() const;

  bool operator==(const Color&) const = default;
};

// A colour channel as a byte, clamped to 0..255.
constexpr uint8_t channelByte(int c) {
  return static_cast<uint8_t>(std::clamp(c, 0, 255));
}

}  // namespace veldrun
