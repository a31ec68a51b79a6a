// How INI value text becomes numbers and lists: the one number rule and the
// one list rule every typed getter (and so every rules reader) shares.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace veldrun::ini {

// A percentage ("50%" is 0.5), a decimal number with optional sign, fraction
// and exponent, an unsigned "0x"/"0b"/"0o" integer, or "Infinity" with an
// optional sign; surrounding white space is allowed. nullopt when invalid.
std::optional<double> parseNumberText(std::string_view text);

// The value reduced to 16.16 fixed-point precision: ×65536, truncated and
// wrapped to a signed 32-bit integer, ÷65536.
double toFixedPrecision(double value);

// Trims, drops one trailing comma, collapses comma runs and splits at each
// comma with the white space after it. Empty text gives no elements.
std::vector<std::string_view> splitListText(std::string_view text);

// Digits only (at least one).
bool isAllDigits(std::string_view key);

}  // namespace veldrun::ini
