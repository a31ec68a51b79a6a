// The limits every import of outside content is held to: those of archive
// extraction, so a folder and an archive meet the same caps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/storage/extraction_limits.h"

namespace veldrun::shell {

inline constexpr uint64_t kMaxImportFiles = kMaxExtractedEntries;
inline constexpr uint64_t kMaxImportFileBytes = kMaxExtractedFileSize;    // 2 GiB, allowed exactly
inline constexpr uint64_t kMaxImportTotalBytes = kMaxExtractedTotalSize;  // 8 GiB, allowed exactly
inline constexpr size_t kMaxPathComponents = kMaxExtractedPathSegments;
inline constexpr size_t kMaxComponentBytes = kMaxExtractedSegmentBytes;

}  // namespace veldrun::shell
