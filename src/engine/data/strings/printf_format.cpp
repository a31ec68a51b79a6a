/*
 * Turns a pattern and its arguments into text in one left-to-right scan. formatPrintf copies
 * literal stretches, has parsePlaceholder read each field after a percent sign, picks the matching
 * argument and passes both to convert. convert builds the digits or text, then withSign and pad
 * add the sign and the fill. Failure travels up as nullopt, and the partly built output is dropped
 * with it.
 */
#include "engine/data/strings/printf_format.h"

#include <fmt/format.h>

#include <cmath>

#include "common/numbers.h"
#include "common/text.h"

namespace veldrun {

std::string FormatValue::toString() const {
  if (const std::string* t = text()) return *t;
  // The variant holds either a string or a double, so number() cannot be null once text() was.
  return num::numberToString(*number());
}

std::string FormatArguments::joined() const {
  std::string out;
  auto append = [&](const FormatValue& value) {
    // The separator depends on the output so far, not on the argument count: "" then "a" gives
    // "a", while "a" then "" gives "a ".
    if (!out.empty()) out += ' ';
    out += value.toString();
  };
  for (const FormatValue& value : positional) append(value);
  for (const auto& [name, value] : named) append(value);
  return out;
}

namespace {

// The fields of one parsed placeholder. The name is a view into the pattern, so a Placeholder must
// not outlive the pattern's characters.
struct Placeholder {
  std::optional<size_t> position;  // 1-based
  std::optional<std::string_view> name;
  bool leftAlign = false;
  bool plusSign = false;
  bool spaceSign = false;
  bool zeroPad = false;
  int width = 0;
  std::optional<int> precision;
  char conversion = 0;
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a bounded decimal number at `i`; nullopt above kMaxFormatWidth.
std::optional<int> readCount(std::string_view s, size_t& i) {
  int value = 0;
  while (i < s.size() && isDigit(s[i])) {
    value = value * 10 + (s[i++] - '0');
    // Checking after each digit keeps the sum small: at most 512 * 10 + 9 = 5129 before the
    // return, so a long run of digits cannot overflow. With no digits the result is 0, which is
    // how a missing width, or the precision in "%.f", is read.
    if (value > kMaxFormatWidth) return std::nullopt;
  }
  return value;
}

// Parses the placeholder after a "%" at `i`, leaving `i` after it.
std::optional<Placeholder> parsePlaceholder(std::string_view s, size_t& i) {
  Placeholder p;
  if (i < s.size() && s[i] == '(') {
    size_t close = s.find(')', i);
    if (close == std::string_view::npos || close == i + 1) return std::nullopt;
    p.name = s.substr(i + 1, close - i - 1);
    i = close + 1;
  } else {
    // Looks ahead without moving `i`, because leading digits are a position only when "$" follows.
    // "%2$s" takes argument 2, while the digits of "%12d" are left for the width.
    size_t digitsEnd = i;
    while (digitsEnd < s.size() && isDigit(s[digitsEnd])) ++digitsEnd;
    if (digitsEnd > i && digitsEnd < s.size() && s[digitsEnd] == '$') {
      std::optional<int> position = readCount(s, i);
      if (!position || *position == 0) return std::nullopt;
      p.position = static_cast<size_t>(*position);
      ++i;  // the "$"
    }
  }
  // Flags may come in any order and repeat. Leading zeros are consumed here, so "%08.3f" gives
  // zeroPad, width 8 and precision 3.
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '-')
      p.leftAlign = true;
    else if (c == '+')
      p.plusSign = true;
    else if (c == ' ')
      p.spaceSign = true;
    else if (c == '0')
      p.zeroPad = true;
    else
      break;
  }
  std::optional<int> width = readCount(s, i);
  if (!width) return std::nullopt;
  p.width = *width;
  if (i < s.size() && s[i] == '.') {
    ++i;
    std::optional<int> precision = readCount(s, i);
    if (!precision) return std::nullopt;
    p.precision = *precision;
  }
  if (i >= s.size()) return std::nullopt;
  p.conversion = s[i++];
  // Length modifiers are not supported: in "%ld" the "l" is taken as the conversion and refused.
  if (std::string_view("sdiufFeEgGxXobc").find(p.conversion) == std::string_view::npos) return std::nullopt;
  return p;
}

// Numbers, and texts that read as numbers, for the numeric conversions.
std::optional<double> numericValue(const FormatValue& value) {
  if (const double* n = value.number()) return *n;
  std::string_view t = text::trim(*value.text());
  if (t.empty()) return std::nullopt;
  return num::parseNumber(t);
}

// Expects digits without a sign. A minus takes priority over the "+" flag, and that over the space
// flag.
std::string withSign(const Placeholder& p, bool negative, std::string digits) {
  if (negative) return "-" + digits;
  if (p.plusSign) return "+" + digits;
  if (p.spaceSign) return " " + digits;
  return digits;
}

// Fills to the minimum width and never shortens. For "s" the width counts code points, so a
// two-byte "é" at width 3 still gets two spaces. Left alignment overrides zero padding.
std::string pad(const Placeholder& p, std::string body, bool numeric) {
  size_t width = static_cast<size_t>(p.width);
  size_t length = p.conversion == 's' ? text::utf8ToCodePoints(body).size() : body.size();
  if (length >= width) return body;
  size_t fill = width - length;
  if (p.leftAlign) return body + std::string(fill, ' ');
  if (p.zeroPad && numeric) {
    // Zeros go between sign and digits: "-42" at width 6 becomes "-00042", not "000-42".
    size_t signLength = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
    return body.insert(signLength, fill, '0');
  }
  return std::string(fill, ' ') + body;
}

std::optional<std::string> convert(const Placeholder& p, const FormatValue& value) {
  if (p.conversion == 's') {
    std::string textValue = value.toString();
    if (p.precision) {
      // Precision cuts by code point, so a multi-byte UTF-8 character is not split in the middle.
      std::u32string points = text::utf8ToCodePoints(textValue);
      if (points.size() > static_cast<size_t>(*p.precision)) {
        textValue =
            text::codePointsToUtf8(std::u32string_view(points).substr(0, static_cast<size_t>(*p.precision)));
      }
    }
    return pad(p, std::move(textValue), false);
  }
  std::optional<double> number = numericValue(value);
  if (!number) return std::nullopt;
  double x = *number;
  switch (p.conversion) {
    case 'c': {
      std::string out;
      text::appendUtf8(out, num::toUint32(x));
      return pad(p, std::move(out), false);
    }
    case 'd':
    case 'i': {
      // Infinity and NaN have no integer form, so they fail the whole format.
      if (!std::isfinite(x)) return std::nullopt;
      int64_t whole = num::saturatingCast<int64_t>(x);
      // Negating in unsigned arithmetic also works for the lowest int64 value, whose magnitude
      // does not fit in an int64.
      uint64_t magnitude = whole < 0 ? 0 - static_cast<uint64_t>(whole) : static_cast<uint64_t>(whole);
      return pad(p, withSign(p, whole < 0, std::to_string(magnitude)), true);
    }
    case 'u':
      // The unsigned conversions bypass withSign, so the "+" and space flags have no effect on
      // them.
      return pad(p, std::to_string(num::toUint32(x)), true);
    case 'x':
      return pad(p, fmt::format("{:x}", num::toUint32(x)), true);
    case 'X':
      return pad(p, fmt::format("{:X}", num::toUint32(x)), true);
    case 'o':
      return pad(p, fmt::format("{:o}", num::toUint32(x)), true);
    case 'b':
      return pad(p, fmt::format("{:b}", num::toUint32(x)), true);
    default:
      break;
  }
  int precision = p.precision.value_or(6);
  // The sign is taken off here and put back by withSign, so the sign flags work as for "d".
  // Negative zero keeps its minus: "%f" gives "-0.000000".
  double magnitude = std::fabs(x);
  std::string digits;
  switch (p.conversion) {
    case 'f':
      digits = fmt::format("{:.{}f}", magnitude, precision);
      break;
    case 'F':
      digits = fmt::format("{:.{}F}", magnitude, precision);
      break;
    case 'e':
      digits = fmt::format("{:.{}e}", magnitude, precision);
      break;
    case 'E':
      digits = fmt::format("{:.{}E}", magnitude, precision);
      break;
    case 'g':
      // As in C, precision 0 counts as 1 for "g" and "G".
      digits = fmt::format("{:.{}g}", magnitude, precision == 0 ? 1 : precision);
      break;
    case 'G':
      digits = fmt::format("{:.{}G}", magnitude, precision == 0 ? 1 : precision);
      break;
    default:
      return std::nullopt;
  }
  // NaN gets no minus, and non-finite values are filled with spaces even under the "0" flag, so
  // infinity with "%06f" is "   inf".
  return pad(p, withSign(p, std::signbit(x) && !std::isnan(x), std::move(digits)), std::isfinite(x));
}

}  // namespace

std::optional<std::string> formatPrintf(std::string_view pattern, const FormatArguments& arguments) {
  std::string out;
  size_t nextSequential = 0;
  bool usedNamed = false;
  bool usedUnnamed = false;
  size_t i = 0;
  while (i < pattern.size()) {
    size_t percent = pattern.find('%', i);
    if (percent == std::string_view::npos) {
      out.append(pattern.substr(i));
      break;
    }
    out.append(pattern.substr(i, percent - i));
    i = percent + 1;
    if (i < pattern.size() && pattern[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::optional<Placeholder> p = parsePlaceholder(pattern, i);
    if (!p) return std::nullopt;
    const FormatValue* value = nullptr;
    if (p->name) {
      usedNamed = true;
      value = arguments.named.find(*p->name);
    } else {
      usedUnnamed = true;
      // Only placeholders without a position advance the counter, so "%2$s %s" prints the second
      // argument and then the first.
      size_t index = p->position ? *p->position - 1 : nextSequential++;
      if (index < arguments.positional.size()) value = &arguments.positional[index];
    }
    // Covers a missing argument and the first placeholder that mixes named with unnamed ones.
    // Surplus arguments are not an error.
    if (!value || (usedNamed && usedUnnamed)) return std::nullopt;
    std::optional<std::string> converted = convert(*p, *value);
    if (!converted) return std::nullopt;
    out += *converted;
  }
  return out;
}

}  // namespace veldrun
