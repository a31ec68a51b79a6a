/*
 * Converts between doubles, 32-bit integers and text, with fixed results for NaN and the
 * infinities. The signed conversion reuses the unsigned one, and the safe-integer test builds on
 * the integer test. Printing takes the shortest digits from to_chars but places the point and
 * exponent itself; parsing checks the grammar by hand before from_chars sees the text.
 */
#include "common/numbers.h"

#include <charconv>
#include <cstdlib>

#include "common/text.h"

namespace veldrun::num {

double roundHalfUp(double x) {
  if (!std::isfinite(x)) return x;
  double floor = std::floor(x);
  // Comparing the fraction avoids x + 0.5, whose own rounding would lift 0.49999999999999994 to 1.
  // For -2.5 the floor is -3 and the fraction 0.5, giving -2.
  return (x - floor >= 0.5) ? floor + 1.0 : floor;
}

double remainder(double dividend, double divisor) { return std::fmod(dividend, divisor); }

uint32_t toUint32(double x) {
  if (!std::isfinite(x)) return 0;
  double truncated = std::trunc(x);
  double wrapped = std::fmod(truncated, 4294967296.0);
  // fmod keeps the dividend's sign, so -1 is still negative here and becomes 4294967295.
  if (wrapped < 0) wrapped += 4294967296.0;
  return static_cast<uint32_t>(wrapped);
}

// The cast wraps modulo 2^32, so 4294967295 becomes -1.
int32_t toInt32(double x) { return static_cast<int32_t>(toUint32(x)); }

bool isInteger(double x) { return std::isfinite(x) && std::trunc(x) == x; }

bool isSafeInteger(double x) { return isInteger(x) && std::fabs(x) <= kMaxSafeInteger; }

std::string numberToString(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
  // Also true for -0.0, which therefore loses its sign.
  if (x == 0) return "0";

  // Shortest round-trip digits and exponent, from the scientific form.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  size_t ePos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
  int k = static_cast<int>(digits.size());
  // 1500 is 1.5e+03: digits "15", k = 2, n = 4.
  int n = exponent + 1;  // position of the decimal point relative to the digits

  std::string out = negative ? "-" : "";
  // Whole numbers of up to 21 digits: 1500 pads "15" with n - k = 2 zeros.
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    // The point falls inside the digits: 12.5 has "125" and n = 2.
    out += digits.substr(0, static_cast<size_t>(n));
    out += '.';
    out += digits.substr(static_cast<size_t>(n));
  } else if (-6 < n && n <= 0) {
    // Small fractions: 0.00015 has n = -3, so three zeros precede "15".
    out += "0.";
    out.append(static_cast<size_t>(-n), '0');
    out += digits;
  } else {
    // Everything else takes an exponent of n - 1: 1e21 has n = 22, and 1.5e-7 has n = -6.
    out += digits.substr(0, 1);
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += (n - 1 >= 0) ? '+' : '-';
    out += std::to_string(std::abs(n - 1));
  }
  return out;
}

std::optional<double> parseNumber(std::string_view input) {
  std::string_view s = text::trim(input);
  if (s.empty()) return 0.0;
  bool negative = false;
  std::string_view body = s;
  if (body.front() == '+' || body.front() == '-') {
    negative = body.front() == '-';
    // from_chars rejects a leading "+", so the sign is removed here and applied at the end.
    body.remove_prefix(1);
  }
  if (body == "Infinity") return negative ? -INFINITY : INFINITY;
  // Only decimal digits, one point and an exponent; from_chars would also
  // take "inf", "nan" and hexadecimal, which the reference does not.
  size_t i = 0;
  // Advances past a run of digits; returns its length.
  auto skipDigits = [&] {
    size_t start = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
    return i - start;
  };
  size_t mantissaDigits = skipDigits();
  if (i < body.size() && body[i] == '.') {
    ++i;
    mantissaDigits += skipDigits();
  }
  // One digit on either side of the point is enough: ".5" and "5." pass, "." does not.
  if (mantissaDigits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    if (skipDigits() == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  double value = 0;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // 1e400 ends up as infinity and 1e-400 as 0, not as a parse failure.
  if (ec == std::errc::result_out_of_range) {
    // from_chars reports overflow and underflow alike; strtod (the text is
    // plain ASCII digits here) tells them apart.
    value = std::strtod(std::string(body).c_str(), nullptr);
  } else if (ec != std::errc() || ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace veldrun::num
