/*
 * Converts between raw bytes and Base64 text by regrouping 8-bit bytes and 6-bit digits through
 * one alphabet and its reverse table. The table is built at compile time and serves both the
 * lenient decoder and the strict check, so the two agree on which characters are digits.
 */
#include "engine/data/base64.h"

#include <array>
#include <cstdint>

#include "common/text.h"

namespace veldrun::base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte value has an entry, and -1 marks those outside the alphabet, "=" included.
constexpr std::array<int8_t, 256> makeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

int8_t valueOf(char c) { return kDecode[static_cast<unsigned char>(c)]; }

}  // namespace

std::string encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  size_t rest = bytes.size() - i;
  // One byte fills two digits: "M" (77) gives 19 and 16, so the output is "TQ==".
  if (rest == 1) {
    uint32_t v = at(i) << 16;
    out += {kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (rest == 2) {
    uint32_t v = (at(i) << 16) | (at(i + 1) << 8);
    out += {kAlphabet[(v >> 18) & 63], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
  }
  return out;
}

std::optional<std::string> decode(std::string_view input) {
  std::string clean;
  clean.reserve(input.size());
  for (char c : input) {
    // A vertical tab is deliberately kept, so it fails the alphabet check below instead of being
    // skipped.
    if (!text::isAsciiSpace(c) || c == '\v') clean.push_back(c);
  }
  // Padding is stripped only from a full multiple of 4. "TQ==" becomes "TQ", but "TQ=" keeps its
  // "=" and is rejected in the loop.
  if (clean.size() % 4 == 0) {
    if (!clean.empty() && clean.back() == '=') clean.pop_back();
    if (!clean.empty() && clean.back() == '=') clean.pop_back();
  }
  // A single leftover digit carries 6 bits, too few for a byte.
  if (clean.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(clean.size() * 3 / 4);
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : clean) {
    int8_t v = valueOf(c);
    if (v < 0) return std::nullopt;
    buffer = (buffer << 6) | static_cast<uint32_t>(v);
    bits += 6;
    // At most one byte is ready per digit. Bits left at the end are dropped: "TQ" holds 12 bits,
    // giving byte 77 and 4 unused bits.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

bool isBase64(std::string_view textValue) {
  if (textValue.empty() || textValue.size() % 4 != 0) return false;
  size_t padding = 0;
  while (padding < 2 && textValue[textValue.size() - 1 - padding] == '=') ++padding;
  // A third trailing "=" is not counted as padding, so it fails here.
  for (size_t i = 0; i < textValue.size() - padding; ++i) {
    if (valueOf(textValue[i]) < 0) return false;
  }
  return true;
}

}  // namespace veldrun::base64
