// The CSF layout shared by the reader and the writer.
#pragma once

#include <array>
#include <cstdint>

namespace veldrun::csf {

inline constexpr size_t kHeaderSize = 24;
inline constexpr int32_t kMaxLabelNameLength = 1024;
// Bytes as they appear in the file.
inline constexpr std::array<uint8_t, 4> kFileMagic = {' ', 'F', 'S', 'C'};
inline constexpr std::array<uint8_t, 4> kLabelMagic = {' ', 'L', 'B', 'L'};
inline constexpr std::array<uint8_t, 4> kValueMagic = {' ', 'R', 'T', 'S'};
// A value followed by an extra string.
inline constexpr std::array<uint8_t, 4> kValueWithExtraMagic = {'W', 'R', 'T', 'S'};

}  // namespace veldrun::csf
