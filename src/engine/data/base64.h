// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding) over binary strings
// (one char per byte).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldrun::base64 {

std::string encode(std::string_view bytes);
// Forgiving decoding: ASCII whitespace is ignored and padding may be left
// out. nullopt when the text is not Base64.
std::optional<std::string> decode(std::string_view text);
// Strict: non-empty, only the alphabet, a length that is a multiple of 4 and
// at most two trailing "=".
bool isBase64(std::string_view text);

}  // namespace veldrun::base64
