/*
 * Splits the comma-separated values of map entries and reads integers out of them. readDigits does
 * the number work for both the strict parseInteger and the lenient leadingInteger, which differ
 * only in how they treat text after the digits.
 */
#include "engine/data/formats/map/map_fields.h"

#include <limits>

#include "common/text.h"

namespace veldrun::map_fields {

std::vector<std::string> split(std::string_view value) {
  std::vector<std::string> fields;
  for (std::string_view field : text::split(value, ',')) fields.emplace_back(field);
  return fields;
}

std::string_view at(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
}

namespace {

// Reads a sign and digits from the start of `text`; returns how many chars were used (0 if no digit).
size_t readDigits(std::string_view text, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t firstDigit = i;
  int64_t magnitude = 0;
  // One above the largest int, so that a negative number can reach -2147483648; a positive one is
  // cut back by one below. "3000000000" gives 2147483647.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Clamping after each digit keeps the product small, so no length of text can overflow 64
    // bits.
    magnitude = std::min(kLimit, magnitude * 10 + (text[i++] - '0'));
  }
  if (i == firstDigit) return 0;
  value = negative ? -magnitude : std::min<int64_t>(magnitude, kLimit - 1);
  return i;
}

}  // namespace

std::optional<int> parseInteger(std::string_view input) {
  std::string_view text = text::trim(input);
  int64_t value = 0;
  size_t used = readDigits(text, value);
  // "12abc" uses 2 of 5 characters and is rejected here, while leadingInteger returns 12 for it.
  if (used == 0 || used != text.size()) return std::nullopt;
  return static_cast<int>(value);
}

int leadingInteger(std::string_view input) {
  int64_t value = 0;
  return readDigits(text::trim(input), value) ? static_cast<int>(value) : 0;
}

std::optional<MapRect> parseRect(std::string_view text) {
  std::vector<std::string> fields = split(text);
  if (fields.size() != 4) return std::nullopt;
  int values[4];
  for (size_t i = 0; i < 4; ++i) {
    std::optional<int> value = parseInteger(fields[i]);
    if (!value) return std::nullopt;
    values[i] = *value;
  }
  return MapRect{values[0], values[1], values[2], values[3]};
}

// 45012 gives rx 12, ry 45. The stride must be positive.
MapPoint unpackCell(int value, int rowStride) {
  // Floor division, so a negative value cannot produce a remainder outside the row.
  int ry = value / rowStride;
  int rx = value % rowStride;
  // For -1 the division gives ry 0 and rx -1, corrected to rx 999 and ry -1.
  if (rx < 0) rx += rowStride, --ry;
  return {rx, ry};
}

}  // namespace veldrun::map_fields
