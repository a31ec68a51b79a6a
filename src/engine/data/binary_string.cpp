/*
 * Converts between byte arrays, binary strings and big-endian UTF-16 bytes, with two small text
 * helpers for padded numbers and optional names.
 */
#include "engine/data/binary_string.h"

#include "common/log.h"
#include "common/text.h"

namespace veldrun {

// The explicit size keeps embedded NUL bytes, which a plain C string conversion would cut at.
std::string bytesToBinaryString(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::vector<uint8_t> binaryStringToBytes(std::string_view binary) {
  return {binary.begin(), binary.end()};
}

std::string utf16ToBigEndianBytes(std::u16string_view textValue) {
  std::string out;
  out.reserve(textValue.size() * 2);
  for (char16_t unit : textValue) {
    // The high byte goes first: 0x20AC becomes 0x20, 0xAC.
    out.push_back(static_cast<char>(unit >> 8));
    out.push_back(static_cast<char>(unit & 0xFF));
  }
  return out;
}

std::u16string utf16FromBigEndianBytes(std::string_view binary) {
  if (binary.size() % 2) {
    log::warn("Data", "UTF-16 text of an odd number of bytes: the last byte is ignored.");
  }
  std::u16string out;
  out.reserve(binary.size() / 2);
  // Testing i + 1 keeps an odd last byte from being paired with one past the end.
  for (size_t i = 0; i + 1 < binary.size(); i += 2) {
    auto high = static_cast<unsigned char>(binary[i]);
    auto low = static_cast<unsigned char>(binary[i + 1]);
    out.push_back(static_cast<char16_t>((high << 8) | low));
  }
  return out;
}

std::string padWithZeros(uint64_t number, std::string_view templateText) {
  std::string digits = std::to_string(number);
  if (digits.size() >= templateText.size()) return digits;
  // The padding is copied from the front of the template, so its own characters appear: 42 with
  // "0000" takes "00" and gives "0042".
  return std::string(templateText.substr(0, templateText.size() - digits.size())) + digits;
}

bool equalsIgnoreCaseOrBothMissing(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  // A missing string equals only another missing one, not an empty string.
  if (!a || !b) return !a && !b;
  return text::equalsIgnoreCase(*a, *b);
}

}  // namespace veldrun
