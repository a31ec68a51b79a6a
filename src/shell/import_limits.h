// The limits every import of outside content is held to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veldrun::shell {

inline constexpr uint64_t kMaxImportFiles = 100'000;
inline constexpr uint64_t kMaxImportFileBytes = uint64_t{2} << 30;   // 2 GiB, allowed exactly
inline constexpr uint64_t kMaxImportTotalBytes = uint64_t{8} << 30;  // 8 GiB, allowed exactly
inline constexpr size_t kMaxPathComponents = 64;
inline constexpr size_t kMaxComponentBytes = 255;

}  // namespace veldrun::shell
