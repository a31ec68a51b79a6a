// Text helpers: ASCII case folding and trimming, and conversions between
// UTF-8 (the engine's text form), UTF-16 and Latin-1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veldrun::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string toLowerAscii(std::string_view s);
std::string toUpperAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool endsWithIgnoreCase(std::string_view s, std::string_view suffix);
// Negative, zero or positive like strcmp, comparing ASCII-lower-cased bytes.
int compareIgnoreCase(std::string_view a, std::string_view b);

// Whitespace here is the ASCII set: space, \t, \n, \v, \f, \r.
bool isAsciiSpace(char c);
std::string_view trim(std::string_view s);
std::string_view trimStart(std::string_view s);
std::string_view trimEnd(std::string_view s);
std::vector<std::string_view> split(std::string_view s, char separator);

// Decodes UTF-8 into code points; malformed sequences become U+FFFD, one per
// maximal invalid subpart, as the standard text decoder does.
std::u32string utf8ToCodePoints(std::string_view utf8);
std::string codePointsToUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t codePoint);

// UTF-16 with surrogate pairs; a lone surrogate becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Latin-1: each byte is the code point of the same value.
std::string latin1ToUtf8(std::string_view latin1);
// Code points above 255 cannot be represented and become '?'.
std::string utf8ToLatin1(std::string_view utf8);

bool isValidUtf8(std::string_view s);
// The same text with every malformed sequence replaced as utf8ToCodePoints
// does, in one pass.
std::string toValidUtf8(std::string_view utf8);

}  // namespace veldrun::text
