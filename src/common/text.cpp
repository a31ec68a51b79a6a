/*
 * Folds ASCII case, trims, splits, and converts text among UTF-8, UTF-16, Latin-1 and code points.
 * Conversions that read UTF-8 go through decodeOne and those that write it through appendUtf8, so
 * malformed sequences and surrogates become U+FFFD instead of raising an error. The trim functions
 * and split return views into the caller's text, which must outlive them. Case folding leaves
 * bytes outside ASCII to compare by value.
 */
#include "common/text.h"

#include <algorithm>

namespace veldrun::text {

std::string toLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiLower(c);
  return out;
}

std::string toUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // Differing lengths are ruled out before any byte is compared.
  return a.size() == b.size() && compareIgnoreCase(a, b) == 0;
}

bool startsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

bool endsWithIgnoreCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && equalsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    auto ca = static_cast<unsigned char>(asciiLower(a[i]));
    auto cb = static_cast<unsigned char>(asciiLower(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one string is a prefix of the other, the shorter sorts first: "ab" before "ABC".
  return a.size() < b.size() ? -1 : 1;
}

// The range from tab to carriage return also takes in newline, vertical tab and form feed.
bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimStart(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && isAsciiSpace(s[i])) ++i;
  return s.substr(i);
}

std::string_view trimEnd(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && isAsciiSpace(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) { return trimEnd(trimStart(s)); }

std::vector<std::string_view> split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(separator, start);
    if (at == std::string_view::npos) {
      // The rest is added even when empty, so n separators give n + 1 parts: "a,,b" gives "a", "",
      // "b", and "" gives one empty part.
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

void appendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF have no valid UTF-8 form.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC is split into 4, 6 and 6 bits, giving E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

// Decodes one code point at `i`, advancing `i`. Follows the WHATWG decoder:
// an invalid sequence yields U+FFFD and consumes only its valid prefix.
char32_t decodeOne(std::string_view s, size_t& i, bool& valid) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  // Reads without a bounds check, so callers must ensure i < s.size().
  unsigned char lead = byte(i++);
  valid = true;
  if (lead < 0x80) return lead;
  size_t needed;
  char32_t cp;
  // Allowed range of the next continuation byte; some lead bytes narrow it for the first one.
  unsigned char lower = 0x80, upper = 0xBF;
  // C0 and C1 could only begin overlong forms, so they fall through to the invalid case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0F;
    // E0 followed by less than A0 would be an overlong form of a two-byte character.
    if (lead == 0xE0) lower = 0xA0;
    // ED followed by more than 9F would encode a surrogate.
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07;
    // F0 followed by less than 90 would be overlong.
    if (lead == 0xF0) lower = 0x90;
    // F4 followed by more than 8F would pass U+10FFFF.
    if (lead == 0xF4) upper = 0x8F;
  } else {
    valid = false;
    return kReplacementCharacter;
  }
  for (size_t k = 0; k < needed; ++k) {
    // The offending byte is not consumed, so the next call reads it as a lead: E2 41 gives U+FFFD,
    // then "A".
    if (i >= s.size() || byte(i) < lower || byte(i) > upper) {
      valid = false;
      return kReplacementCharacter;
    }
    // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (byte(i) & 0x3F);
    ++i;
    lower = 0x80;
    upper = 0xBF;
  }
  return cp;
}

}  // namespace

std::u32string utf8ToCodePoints(std::string_view utf8) {
  std::u32string out;
  // Each code point uses at least one byte, so this is enough room.
  out.reserve(utf8.size());
  size_t i = 0;
  bool valid;
  while (i < utf8.size()) out.push_back(decodeOne(utf8, i, valid));
  return out;
}

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  // Starts true so that empty text counts as valid.
  bool valid = true;
  while (i < s.size() && valid) decodeOne(s, i, valid);
  return valid;
}

std::string toValidUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  bool valid;
  while (i < utf8.size()) appendUtf8(out, decodeOne(utf8, i, valid));
  return out;
}

std::string codePointsToUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t cp : codePoints) appendUtf8(out, cp);
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (char32_t cp : utf8ToCodePoints(utf8)) {
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t unit = utf16[i];
    // The bounds test comes before the read of the next unit, so a high surrogate at the end
    // counts as lone.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      char32_t low = utf16[++i];
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      appendUtf8(out, unit);  // a lone surrogate is replaced by appendUtf8
    }
  }
  return out;
}

std::string latin1ToUtf8(std::string_view latin1) {
  std::string out;
  out.reserve(latin1.size());
  // Without the unsigned cast, 0xE9 in a signed char would turn into a huge code point and come
  // out as U+FFFD.
  for (char c : latin1) appendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

std::string utf8ToLatin1(std::string_view utf8) {
  std::string out;
  // Malformed input also ends as "?", since it decodes to U+FFFD, which is above 0xFF.
  for (char32_t cp : utf8ToCodePoints(utf8)) out.push_back(cp <= 0xFF ? static_cast<char>(cp) : '?');
  return out;
}

}  // namespace veldrun::text
