/*
 * Converts colour entries to RGB: readColors takes the numbers out of each entry and passes them
 * to colourFromHsv, which picks one of six sectors of the colour wheel and has channel floor and
 * clamp each result.
 */
#include "engine/rules/players/colors.h"

#include <cmath>

#include "common/log.h"
#include "common/numbers.h"

namespace veldrun::rules {

namespace {

// floor(channel * 255), kept inside 0..255 for out-of-range input.
int channel(double value) {
  // The saturating cast comes first so that a huge value cannot overflow the integer before the
  // clamp. An input of 0.5 gives 127.
  int32_t scaled = num::saturatingCast<int32_t>(std::floor(value * 255));
  return scaled < 0 ? 0 : (scaled > 255 ? 255 : static_cast<int>(scaled));
}

}  // namespace

RgbColour colourFromHsv(double hue, double saturation, double value) {
  // Hue 255 becomes 360 and wraps to 0, so it lands in sector 0 and gives the same colour as hue
  // 0.
  double h = num::remainder(hue / 255 * 360, 360);
  double s = saturation / 255;
  double v = value / 255;
  if (s == 0) return {channel(v), channel(v), channel(v)};
  double sector = std::floor(h / 60);
  double f = h / 60 - sector;
  double p = v * (1 - s);
  double q = v * (1 - s * f);
  double t = v * (1 - s * (1 - f));
  double r, g, b;
  if (sector == 0) {
    r = v, g = t, b = p;
  } else if (sector == 1) {
    r = q, g = v, b = p;
  } else if (sector == 2) {
    r = p, g = v, b = t;
  } else if (sector == 3) {
    r = p, g = q, b = v;
  } else if (sector == 4) {
    r = t, g = p, b = v;
  } else {
    r = v, g = p, b = q;
  }
  return {channel(r), channel(g), channel(b)};
}

CaseInsensitiveMap<RgbColour> readColors(const IniSection& section) {
  CaseInsensitiveMap<RgbColour> colours;
  for (const auto& [key, value] : section.entries()) {
    std::vector<double> hsv = section.getNumberArray(key);
    if (hsv.size() != 3) {
      log::warn("Rules", "[{}] Colour {} is not three numbers (hue, saturation, value); skipping it.",
                section.name(), key);
      continue;
    }
    colours.insertOrAssign(key, colourFromHsv(hsv[0], hsv[1], hsv[2]));
  }
  return colours;
}

}  // namespace veldrun::rules
