// A bounded printf-style formatter for texts from string tables. The pattern
// is content, so it is parsed here field by field and never handed to a C
// format function; any mismatch is reported instead of guessed at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/ordered_map.h"

namespace veldrun {

// An argument: text or a number.
class FormatValue {
 public:
  FormatValue(std::string text) : value_(std::move(text)) {}
  FormatValue(std::string_view text) : value_(std::string(text)) {}
  FormatValue(const char* text) : value_(std::string(text)) {}
  FormatValue(double number) : value_(number) {}
  template <class T, class = std::enable_if_t<std::is_integral_v<T>>>
  FormatValue(T number) : value_(static_cast<double>(number)) {}

  const std::string* text() const { return std::get_if<std::string>(&value_); }
  const double* number() const { return std::get_if<double>(&value_); }
  // The argument as text (numbers in their shortest form).
  std::string toString() const;

 private:
  std::variant<std::string, double> value_;
};

struct FormatArguments {
  std::vector<FormatValue> positional;
  // For "%(name)s" placeholders.
  StringMap<FormatValue> named;

  bool empty() const { return positional.empty() && named.empty(); }
  // Every argument as text, joined by spaces.
  std::string joined() const;
};

// Longest width or precision a placeholder may ask for.
inline constexpr int kMaxFormatWidth = 512;

// Formats `pattern` with "%%", and "%" [N"$" | "(" name ")"] [flags "-+ 0"]
// [width] ["." precision] conversion, conversion one of s d i u f F e E g G x X
// o b c. nullopt when a placeholder is malformed, an argument is missing or
// of the wrong kind, positional and named placeholders are mixed, or a width
// or precision exceeds kMaxFormatWidth.
std::optional<std::string> formatPrintf(std::string_view pattern, const FormatArguments& arguments);

}  // namespace veldrun
