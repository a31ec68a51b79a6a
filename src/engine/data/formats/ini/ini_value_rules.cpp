/*
 * Turns raw INI value text into doubles and list elements. parseNumberText takes off a closing
 * percent sign and hands the rest to parsePlainNumber, which tries the prefixed bases before the
 * ordinary number parser. splitListText returns views into the caller's text, so that text must
 * outlive the elements. Nothing here keeps state, and text that is not a number gives nullopt.
 */
#include "engine/data/formats/ini/ini_value_rules.h"

#include "common/numbers.h"
#include "common/text.h"

namespace veldrun::ini {

namespace {

// 99 is above every base used here, so the caller's digit >= base test also rejects characters
// that are no digit at all.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  char lower = text::asciiLower(c);
  if (lower >= 'a' && lower <= 'z') return lower - 'a' + 10;
  return 99;
}

// "0x1F", "0b101", "0o17": at least one digit of the base, nothing else.
std::optional<double> parsePrefixedInteger(std::string_view body) {
  if (body.size() < 3 || body[0] != '0') return std::nullopt;
  int base = 0;
  switch (text::asciiLower(body[1])) {
    case 'x':
      base = 16;
      break;
    case 'b':
      base = 2;
      break;
    case 'o':
      base = 8;
      break;
    default:
      return std::nullopt;
  }
  // Summed as a double, so a very long literal loses precision instead of overflowing an integer.
  double value = 0;
  for (char c : body.substr(2)) {
    int digit = digitValue(c);
    if (digit >= base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

std::optional<double> parsePlainNumber(std::string_view text) {
  std::string_view body = text::trim(text);
  if (auto prefixed = parsePrefixedInteger(body)) return prefixed;
  return num::parseNumber(body);
}

}  // namespace

std::optional<double> parseNumberText(std::string_view text) {
  if (!text.empty() && text.back() == '%') {
    std::string withoutPercent(text);
    withoutPercent.erase(withoutPercent.find('%'), 1);
    std::optional<double> value = parsePlainNumber(withoutPercent);
    if (!value) return std::nullopt;
    // "50%" gives 0.5 and "0x10%" gives 16 / 100 = 0.16.
    return *value / 100;
  }
  return parsePlainNumber(text);
}

double toFixedPrecision(double value) {
  // For 0.1 the product 6553.6 is cut to 6553, which gives about 0.09999.
  return num::toInt32(value * 65536) / 65536.0;
}

std::vector<std::string_view> splitListText(std::string_view input) {
  std::string_view trimmed = text::trim(input);
  // "a,,  b," loses its last comma here and then splits into "a" and "b", while "a,," keeps one
  // comma and gives "a" and an empty element.
  if (!trimmed.empty() && trimmed.back() == ',') trimmed.remove_suffix(1);
  std::vector<std::string_view> elements;
  if (trimmed.empty()) return elements;
  size_t start = 0;
  while (true) {
    size_t comma = trimmed.find(',', start);
    if (comma == std::string_view::npos) {
      elements.push_back(trimmed.substr(start));
      return elements;
    }
    elements.push_back(trimmed.substr(start, comma - start));
    // A run of commas counts as one; the white space after it belongs to the separator.
    size_t next = comma + 1;
    while (next < trimmed.size() && trimmed[next] == ',') ++next;
    while (next < trimmed.size() && text::isAsciiSpace(trimmed[next])) ++next;
    start = next;
  }
}

bool isAllDigits(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace veldrun::ini
