/*
 * Converts HSV entries to RGB and packs colours into hexadecimal form. Channels are plain ints
 * that may hold values out of range, so the conversions clamp them on the way out.
 */
#include "engine/data/formats/palette/color.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace veldrun {

namespace {

// Flooring makes 0.5 (127.5) become 127; the clamp catches units below 0 or above 1.
int channelFromUnit(double unit) {
  return std::clamp(num::saturatingCast<int>(std::floor(unit * 255)), 0, 255);
}

}  // namespace

Color Color::fromHsv(double h, double s, double v) {
  // A hue of 255 scales to 360 and wraps to 0, giving the same colour as hue 0.
  const double hue = num::remainder(h / 255 * 360, 360);
  const double sat = s / 255;
  const double val = v / 255;
  if (sat == 0) {
    const int c = channelFromUnit(val);
    return {c, c, c};
  }
  // The hue circle is cut into six sectors of 60 degrees, with f the position inside one. For h =
  // 85 at full s and v, hue is 120, sector 2 and f 0, so t is 0 and the result is {0, 255, 0}.
  const double sector = std::floor(hue / 60);
  const double f = hue / 60 - sector;
  const double p = val * (1 - sat);
  const double q = val * (1 - sat * f);
  const double t = val * (1 - sat * (1 - f));
  double r = 0, g = 0, b = 0;
  if (sector == 0) {
    r = val, g = t, b = p;
  } else if (sector == 1) {
    r = q, g = val, b = p;
  } else if (sector == 2) {
    r = p, g = val, b = t;
  } else if (sector == 3) {
    r = p, g = q, b = val;
  } else if (sector == 4) {
    r = t, g = p, b = val;
  } else {
    r = val, g = p, b = q;
  }
  return {channelFromUnit(r), channelFromUnit(g), channelFromUnit(b)};
}

uint32_t Color::asHex() const {
  // Clamping each channel first keeps it from spilling into its neighbour's bits; {255, 128, 0}
  // gives 0xff8000.
  return uint32_t{channelByte(r)} << 16 | uint32_t{channelByte(g)} << 8 | channelByte(b);
}

std::string Color::asHexString() const {
  return fmt::format("#{:06x}", asHex());
}

}  // namespace veldrun
