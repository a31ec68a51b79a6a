// Small conversions the formats share. A "binary string" is a std::string
// holding one byte per char.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veldrun {

std::string bytesToBinaryString(std::span<const uint8_t> bytes);
std::vector<uint8_t> binaryStringToBytes(std::string_view binary);

// Each UTF-16 unit as two bytes, high byte first, and back. An odd length
// logs a warning and drops the last byte.
std::string utf16ToBigEndianBytes(std::u16string_view text);
std::u16string utf16FromBigEndianBytes(std::string_view binary);

// Left-pads the decimal number with zeros to the width of `templateText`
// ("0000" by default): 7 → "0007". Longer numbers are left as they are.
std::string padWithZeros(uint64_t number, std::string_view templateText = "0000");

// ASCII case-insensitive equality where two missing strings are equal.
bool equalsIgnoreCaseOrBothMissing(const std::optional<std::string>& a, const std::optional<std::string>& b);

}  // namespace veldrun
