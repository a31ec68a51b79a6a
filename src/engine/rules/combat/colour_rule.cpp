/*
 * Pulls three numbers out of free text and turns them into a colour, skipping whatever stands
 * between them. parseColourRule calls nextNumber once per component, and the shared position makes
 * each call resume where the last number ended.
 */
#include "engine/rules/combat/colour_rule.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "common/numbers.h"

namespace veldrun::rules {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The next "[sign] digits [. digits]" (or "[sign] . digits") at or after `pos`.
std::optional<double> nextNumber(std::string_view text, size_t& pos) {
  while (pos < text.size()) {
    size_t start = pos;
    size_t cursor = pos;
    if (text[cursor] == '+' || text[cursor] == '-') ++cursor;
    size_t digitsStart = cursor;
    while (cursor < text.size() && isDigit(text[cursor])) ++cursor;
    bool hasInteger = cursor > digitsStart;
    bool hasFraction = false;
    // The dot is taken only when a digit follows, so "5." reads as 5.
    if (cursor < text.size() && text[cursor] == '.' && cursor + 1 < text.size() &&
        isDigit(text[cursor + 1])) {
      ++cursor;
      while (cursor < text.size() && isDigit(text[cursor])) ++cursor;
      hasFraction = true;
    }
    if (hasInteger || hasFraction) {
      pos = cursor;
      std::optional<double> value = num::parseNumber(text.substr(start, cursor - start));
      if (value) return value;
    }
    // Retries one character further on: in "--5" the first sign fails and the second attempt reads
    // -5.
    pos = start + 1;
  }
  return std::nullopt;
}

int channel(double value) {
  // Clamping happens before the cast, so an oversized double never reaches int: 300 gives 255 and
  // -3 gives 0.
  double rounded = num::roundHalfUp(value);
  return static_cast<int>(rounded < 0 ? 0 : (rounded > 255 ? 255 : rounded));
}

}  // namespace

std::optional<Color> parseColourRule(std::string_view text) {
  std::array<double, 3> components{};
  size_t pos = 0;
  for (double& component : components) {
    std::optional<double> value = nextNumber(text, pos);
    // A missing component fails the whole rule instead of defaulting to 0; text after the third
    // number is not examined.
    if (!value) return std::nullopt;
    component = *value;
  }
  return Color::fromRgb(channel(components[0]), channel(components[1]), channel(components[2]));
}

}  // namespace veldrun::rules
